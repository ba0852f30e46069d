#pragma once
// Building blocks for making sounds in code: a deterministic noise source, oscillators,
// envelopes, filters and buffer mixing. Everything here gives the same samples on every run;
// randomness comes only from Noise and its seed.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Synth {

// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractional notes detune.
float NoteHz(float midiNote);
// Number of samples in a duration, rounded to the nearest.
int SampleCount(double seconds, int sampleRate);

// A small, fast generator (PCG32) with our own mapping to ranges.
class Noise {
public:
    explicit Noise(uint64_t seed);
    uint32_t NextUInt();
    float Next();                       // uniform in [-1, 1)
    float Next01();                     // uniform in [0, 1)
    float Range(float lo, float hi);    // uniform in [lo, hi)

private:
    uint64_t _state;
};

// Waveforms of a phase in cycles (any value; only the fraction counts).
float Sine(double cycles);      // table-based: much cheaper than std::sin, same on every run
float Triangle(double cycles);

// A phase accumulator in 32-bit fixed point (it wraps by itself, exactly); each call returns
// the current value and steps by one sample.
class Oscillator {
public:
    explicit Oscillator(int sampleRate, double startPhase = 0);
    float Sine(float hz);
    float Triangle(float hz);
    // Sine whose phase is pushed by a modulator: a bell or a soft electric piano.
    float Fm(float hz, float ratio, float index);

private:
    uint32_t Increment(float hz) const { return static_cast<uint32_t>(static_cast<int64_t>(hz * _perHz)); }
    float _perHz;  // phase units per sample for 1 Hz
    uint32_t _phase;
    uint32_t _modPhase = 0;
};

// Envelopes, functions of the time t in seconds since the note began.
// A smooth rise over attack, then an exponential fall with time constant decay.
float AttackDecay(float t, float attack, float decay);
// Linear attack, decay to sustain, hold until gate, linear release.
float Adsr(float t, float attack, float decay, float sustain, float gate, float release);
// Rises 0 -> 1 -> 0 over length, a raised-cosine hump.
float Hump(float t, float length);

// One-pole low- and high-pass, for gentle colouring.
class OnePole {
public:
    void SetCutoff(float hz, int sampleRate);
    float LowPass(float x);
    float HighPass(float x) { return x - LowPass(x); }

private:
    float _a = 1;
    float _z = 0;
};

// Two-pole state-variable filter (trapezoidal form, stable while its cutoff moves).
class StateVariableFilter {
public:
    struct Out {
        float low, band, high;
    };
    // q around 0.7 is neutral; higher rings.
    void Set(float hz, float q, int sampleRate);
    Out Process(float x);

private:
    float _a1 = 0, _a2 = 0, _a3 = 0, _k = 1.4f;
    float _ic1 = 0, _ic2 = 0;
};

// A plucked string (Karplus-Strong with a fractional delay for exact tuning).
class Pluck {
public:
    // brightness 0..1 shapes the excitation; decay is the time for the note to fall ~60 dB.
    Pluck(float hz, int sampleRate, float brightness, float decay, Noise& noise);
    float Next();

private:
    std::vector<float> _line;
    size_t _write = 0;
    size_t _whole;  // whole samples of the delay
    float _frac;    // and the fraction
    float _feedback;
};

// Soft saturation: near linear for small values, never beyond ±1.
float SoftClip(float x);

// Buffer helpers.
float Peak(std::span<const float> samples);
void Scale(std::span<float> samples, float gain);
// Scales so that the peak is exactly peak (silence stays silence).
void Normalize(std::span<float> samples, float peak);
// Adds src * gain into dst starting at offset; what falls outside dst is dropped.
void MixInto(std::span<float> dst, std::span<const float> src, long offset, float gain = 1);
// Same, but what falls past either end wraps around: for seamless loops.
void MixIntoLooped(std::span<float> dst, std::span<const float> src, long offset, float gain = 1);
// Raised-cosine fades over the first / last count samples, against clicks.
void FadeIn(std::span<float> samples, int count);
void FadeOut(std::span<float> samples, int count);
// A feedback echo run around a loop, so that the echo of the end sounds at the start.
// damping 0..1 darkens each repeat.
void LoopedEcho(std::span<float> samples, int delaySamples, float feedback, float mix, float damping);

// ---- hot paths, inline so that per-sample loops stay tight ----

namespace Detail {
inline constexpr int TableBits = 12;
inline constexpr int TableSize = 1 << TableBits;
// One cycle of sine, TableSize + 1 values (the last repeats the first); filled at compile
// time, so it needs no start-up work and no check on use.
extern const std::array<float, TableSize + 1> SineTable;

// A phase in 32-bit fixed point: the top bits index the table, the rest interpolate.
inline float SineAt(uint32_t phase) {
    const float* table = SineTable.data();
    const uint32_t i = phase >> (32 - TableBits);
    const float f = static_cast<float>(phase & ((1u << (32 - TableBits)) - 1)) * (1.0f / (1u << (32 - TableBits)));
    return table[i] + (table[i + 1] - table[i]) * f;
}

inline float TriangleAt(uint32_t phase) {
    const float p = static_cast<float>(phase) * (1.0f / 4294967296.0f);
    return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
}
}  // namespace Detail

inline float Oscillator::Sine(float hz) {
    const float v = Detail::SineAt(_phase);
    _phase += Increment(hz);
    return v;
}

inline float Oscillator::Triangle(float hz) {
    const float v = Detail::TriangleAt(_phase);
    _phase += Increment(hz);
    return v;
}

inline float OnePole::LowPass(float x) {
    _z += _a * (x - _z);
    return _z;
}

inline StateVariableFilter::Out StateVariableFilter::Process(float x) {
    const float v3 = x - _ic2;
    const float v1 = _a1 * _ic1 + _a2 * v3;
    const float v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
    _ic1 = 2 * v1 - _ic1;
    _ic2 = 2 * v2 - _ic2;
    return {v2, v1, x - _k * v1 - v2};
}

inline float Adsr(float t, float attack, float decay, float sustain, float gate, float release) {
    if (t < 0) return 0;
    auto held = [&](float u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0f + (sustain - 1.0f) * (u - attack) / decay;
        return sustain;
    };
    if (t < gate) return held(t);
    const float r = t - gate;
    if (r >= release) return 0;
    return held(gate) * (1.0f - r / release);
}

inline float SoftClip(float x) {
    if (x >= 3.0f) return 1.0f;
    if (x <= -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

inline float Pluck::Next() {
    // Reads at delay and delay + 1 samples back, each between two stored samples.
    const size_t n = _line.size();
    size_t ia = _write + n - _whole;
    if (ia >= n) ia -= n;
    const size_t ib = ia == 0 ? n - 1 : ia - 1;
    const size_t ic = ib == 0 ? n - 1 : ib - 1;
    const float a = _line[ia], b = _line[ib], c = _line[ic];
    const float x0 = a + (b - a) * _frac;
    const float x1 = b + (c - b) * _frac;
    const float y = _feedback * 0.5f * (x0 + x1);
    _line[_write] = y;
    if (++_write == n) _write = 0;
    return y;
}

}  // namespace Synth
