/*
 * Turns phases, times and noise into float samples and shapes whole buffers of them. A phase in
 * cycles is reduced to its fraction and scaled to 32-bit fixed point, whose natural wrap keeps the
 * oscillators in range, and then read through a sine table built at compile time. The envelopes
 * read that table too, and the fades reuse Hump. The filter setters here only compute coefficients
 * for the inline per-sample code. Noise is the only source of variation, so the order of draws
 * from a shared generator decides the result.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Synth {
namespace {
constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr double kPhaseUnits = 4294967296.0;  // one cycle in fixed point

inline double Fraction(double cycles) { return cycles - std::floor(cycles); }
// Going through uint64_t matters for tiny negative input: -1e-20 minus its floor rounds to exactly
// 1.0, giving 2^32, which does not fit in 32 bits but wraps to 0 here. An ordinary case is -0.25,
// whose fraction 0.75 becomes 3221225472.
inline uint32_t ToPhase(double cycles) { return static_cast<uint32_t>(static_cast<uint64_t>(Fraction(cycles) * kPhaseUnits)); }
}  // namespace

namespace Detail {
namespace {
// sin(x) for |x| <= pi/2 by its series; in constant evaluation, where std::sin is not allowed.
constexpr double SeriesSin(double x) {
    double term = x, sum = x;
    for (int k = 1; k < 14; ++k) {
        // Each term comes from the one before: k = 1 multiplies x by -x²/6, giving the -x³/6 of
        // the series.
        term *= -x * x / ((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

constexpr std::array<float, TableSize + 1> MakeSineTable() {
    // A quarter cycle computed, the rest by symmetry: exactly 0 and ±1 where they belong.
    constexpr int quarter = TableSize / 4;
    std::array<float, TableSize + 1> v{};
    for (int i = 0; i <= quarter; ++i) {
        const auto s = static_cast<float>(SeriesSin(kTwoPi * i / TableSize));
        v[i] = s;
        v[2 * quarter - i] = s;
        v[2 * quarter + i] = -s;
        v[4 * quarter - i] = -s;
    }
    // At i = 0 the mirrored writes leave -0.0f at indices 2048 and 4096; this makes them plain
    // zero.
    v[0] = v[2 * quarter] = v[TableSize] = 0.0f;
    return v;
}
}  // namespace

// constinit stops the build if the table can no longer be computed at compile time. The extra last
// entry lets SineAt read i + 1 at index 4095.
constinit const std::array<float, TableSize + 1> SineTable = MakeSineTable();
}  // namespace Detail

// Twelve notes double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
float NoteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

int SampleCount(double seconds, int sampleRate) {
    // The negated test also sends a NaN duration to 0.
    if (!(seconds > 0) || sampleRate <= 0) return 0;
    return static_cast<int>(std::lround(seconds * sampleRate));
}

// The seed is stepped once and NextUInt steps it again, its output thrown away, so callers start
// two steps on. A seed of 0 works, since the added constant moves the state off zero.
Noise::Noise(uint64_t seed) : _state(seed * 6364136223846793005ULL + 1442695040888963407ULL) { NextUInt(); }

uint32_t Noise::NextUInt() {
    uint64_t old = _state;
    _state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// 24 bits are exactly representable in a float, so the mapping is the same everywhere.
float Noise::Next01() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }
float Noise::Next() { return Next01() * 2.0f - 1.0f; }
// Like Next and Next01, this uses up one NextUInt, so an added or removed call shifts every later
// value from the same generator.
float Noise::Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }

float Sine(double cycles) { return Detail::SineAt(ToPhase(cycles)); }
float Triangle(double cycles) { return Detail::TriangleAt(ToPhase(cycles)); }

Oscillator::Oscillator(int sampleRate, double startPhase)
    : _perHz(static_cast<float>(kPhaseUnits / sampleRate)), _phase(ToPhase(startPhase)) {}

float Oscillator::Fm(float hz, float ratio, float index) {
    // index is in radians of phase deviation.
    const float deviation = index * Detail::SineAt(_modPhase) * static_cast<float>(1.0 / kTwoPi);
    // The signed step lets a negative push wrap: -0.25 cycles becomes 3221225472, and adding that
    // to the phase moves it back a quarter cycle.
    const auto push = static_cast<uint32_t>(static_cast<int64_t>(deviation * static_cast<float>(kPhaseUnits)));
    const float v = Detail::SineAt(_phase + push);
    _modPhase += Increment(hz * ratio);
    _phase += Increment(hz);
    return v;
}

// With attack 0 the rise is skipped, so nothing divides by it and the note starts at 1. Halfway
// through the attack the value is sin²(45°) = 0.5.
float AttackDecay(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) {
        const float s = Synth::Sine(0.25 * t / attack);  // quarter sine: no corner at the top
        return s * s;
    }
    return std::exp(-(t - attack) / decay);
}

float Hump(float t, float length) {
    // This also catches a zero or negative length before the division below.
    if (t <= 0 || t >= length) return 0;
    const float s = Synth::Sine(0.5 * t / length);
    return s * s;
}

void OnePole::SetCutoff(float hz, int sampleRate) {
    _a = 1.0f - std::exp(static_cast<float>(-kTwoPi) * hz / static_cast<float>(sampleRate));
}

void StateVariableFilter::Set(float hz, float q, int sampleRate) {
    // tan grows without bound towards half the sample rate, so the cutoff stops at 0.45 of it,
    // 21600 Hz at 48000.
    const float nyquistSafe = std::min(hz, 0.45f * sampleRate);
    const float g = std::tan(static_cast<float>(kTwoPi / 2) * nyquistSafe / static_cast<float>(sampleRate));
    _k = 1.0f / std::max(q, 0.05f);
    _a1 = 1.0f / (1.0f + g * (g + _k));
    _a2 = g * _a1;
    _a3 = g * _a2;
}

Pluck::Pluck(float hz, int sampleRate, float brightness, float decay, Noise& noise) {
    const float period = static_cast<float>(sampleRate) / std::max(hz, 1.0f);
    // The two-tap average in the loop adds half a sample of delay.
    const float delay = std::max(period - 0.5f, 1.0f);
    // For 440 Hz at 48000 the period is 109.09, the delay 108.59, so 108 whole samples and a
    // fraction of about 0.59.
    _whole = static_cast<size_t>(delay);
    _frac = delay - static_cast<float>(_whole);
    // Next reads as far as _whole + 2 samples back, so the ring must be longer than that.
    _line.resize(_whole + 4);
    // The gain applies once per period, and decay * hz periods multiply to 10^-3, which is -60 dB.
    // At 100 Hz and one second that is about 0.933 each.
    _feedback = std::pow(10.0f, -3.0f / (std::max(decay, 0.01f) * hz));

    OnePole colour;
    colour.SetCutoff(hz * (1.0f + 14.0f * std::clamp(brightness, 0.0f, 1.0f)), sampleRate);
    float mean = 0;
    for (float& s : _line) {
        s = colour.LowPass(noise.Next());
        mean += s;
    }
    // The averaging in the loop passes a constant offset unchanged, so it is removed before it can
    // circulate.
    mean /= static_cast<float>(_line.size());
    float peak = 0;
    for (float& s : _line) {
        s -= mean;
        peak = std::max(peak, std::fabs(s));
    }
    if (peak > 0)
        for (float& s : _line) s *= 0.8f / peak;
}

float Peak(std::span<const float> samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

void Scale(std::span<float> samples, float gain) {
    for (float& s : samples) s *= gain;
}

void Normalize(std::span<float> samples, float peak) {
    const float p = Peak(samples);
    if (p > 0) Scale(samples, peak / p);
}

void MixInto(std::span<float> dst, std::span<const float> src, long offset, float gain) {
    const long n = static_cast<long>(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const long at = offset + static_cast<long>(i);
        // A negative offset skips the start of src: -3 drops its first three samples.
        if (at < 0) continue;
        if (at >= n) break;
        dst[static_cast<size_t>(at)] += src[i] * gain;
    }
}

void MixIntoLooped(std::span<float> dst, std::span<const float> src, long offset, float gain) {
    const size_t n = dst.size();
    if (n == 0) return;
    const long signedN = static_cast<long>(n);
    // % keeps the sign of offset, so n is added and the remainder taken again: -3 in a buffer of
    // 10 gives 7.
    size_t at = static_cast<size_t>(((offset % signedN) + signedN) % signedN);
    // In runs up to the end of dst, then on from its start.
    for (size_t done = 0; done < src.size();) {
        // A src longer than dst goes round more than once and piles up: 15 samples from position 7
        // of 10 run as 3, 10 and 2.
        const size_t run = std::min(src.size() - done, n - at);
        for (size_t i = 0; i < run; ++i) dst[at + i] += src[done + i] * gain;
        done += run;
        at = 0;
    }
}

void FadeIn(std::span<float> samples, int count) {
    const int n = std::min(count, static_cast<int>(samples.size()));
    // Only the rising half of a hump 2n long is used, so the first sample becomes 0 and the gain
    // would reach 1 just after the last one faded.
    for (int i = 0; i < n; ++i) samples[i] *= Hump(static_cast<float>(i), 2.0f * static_cast<float>(n));
}

void FadeOut(std::span<float> samples, int count) {
    const int size = static_cast<int>(samples.size());
    const int n = std::min(count, size);
    for (int i = 0; i < n; ++i) samples[size - 1 - i] *= Hump(static_cast<float>(i), 2.0f * static_cast<float>(n));
}

void LoopedEcho(std::span<float> samples, int delaySamples, float feedback, float mix, float damping) {
    if (samples.empty() || delaySamples <= 0) return;
    std::vector<float> line(static_cast<size_t>(delaySamples), 0.0f);
    size_t pos = 0;
    float low = 0;
    auto step = [&](float in) {
        // Reading before writing makes the echo exactly delaySamples late. At damping 1, low stays
        // 0 and nothing is fed back, leaving a single repeat.
        const float echoed = line[pos];
        low += (1.0f - damping) * (echoed - low);
        line[pos] = in + feedback * low;
        if (++pos == line.size()) pos = 0;
        return echoed;
    };
    // First the loop's tail runs through the line only, so that the echo of the end sounds at
    // the start; sixteen repeats back is far below hearing at any feedback used for music.
    const size_t warm = std::min(samples.size(), static_cast<size_t>(delaySamples) * 16);
    for (size_t i = samples.size() - warm; i < samples.size(); ++i) step(samples[i]);
    // step receives the dry sample before the echo is added to it, so repeats come only from the
    // feedback path.
    for (float& s : samples) s += mix * step(s);
}

}  // namespace Synth
