#include "GameSounds.h"

#include <array>
#include <cmath>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "platform/audio/Synth.h"

using namespace Synth;

namespace {
constexpr int kFx = GameSounds::EffectSampleRate;
// A swept filter is retuned every few samples: inaudible at this rate, and tan() is dear.
constexpr int kSweepStep = 8;

template <class F>
std::vector<float> Render(double seconds, int rate, F&& sampleAt) {
    std::vector<float> out(static_cast<size_t>(SampleCount(seconds, rate)));
    const float dt = 1.0f / static_cast<float>(rate);
    for (size_t i = 0; i < out.size(); ++i) out[i] = sampleAt(static_cast<float>(i) * dt);
    return out;
}

// A soft bell: FM whose brightness fades faster than its loudness.
std::vector<float> Bell(float hz, double seconds, float decay, float brightness) {
    Oscillator osc(kFx);
    return Render(seconds, kFx, [&](float t) {
        return osc.Fm(hz, 2.0f, brightness * std::exp(-t / (decay * 0.4f))) * AttackDecay(t, 0.003f, decay);
    });
}

// ---- effects ----

std::vector<float> ButtonPress(int variant) {
    const float f0 = variant == 1 ? 1320.0f : 1100.0f;
    Oscillator tone(kFx), body(kFx);
    Noise noise(100 + variant);
    StateVariableFilter click;
    click.Set(variant == 1 ? 3200.0f : 2600.0f, 1.5f, kFx);
    return Render(0.07, kFx, [&](float t) {
        const float f = f0 * (1.0f + 0.6f * std::exp(-t / 0.003f));
        return 0.7f * tone.Sine(f) * AttackDecay(t, 0.0008f, 0.016f) +
               0.35f * body.Sine(f0 * 0.5f) * AttackDecay(t, 0.001f, 0.025f) +
               0.6f * click.Process(noise.Next()).band * AttackDecay(t, 0.0003f, 0.0035f);
    });
}

std::vector<float> Hit(int variant) {
    static constexpr std::array<float, 3> kPitch = {1.0f, 0.88f, 1.14f};
    const float pitch = kPitch[static_cast<size_t>(variant - 1)];
    Oscillator thump(kFx);
    Noise noise(200 + variant);
    StateVariableFilter crunch;
    OnePole grit;
    grit.SetCutoff(5000, kFx);
    int n = 0;
    return Render(0.42, kFx, [&](float t) {
        const float th = thump.Sine((55.0f + 120.0f * std::exp(-t / 0.045f)) * pitch) * AttackDecay(t, 0.002f, 0.11f);
        if (n++ % kSweepStep == 0) crunch.Set((600.0f + 2600.0f * std::exp(-t / 0.06f)) * pitch, 0.9f, kFx);
        const float body = crunch.Process(grit.LowPass(noise.Next())).low;
        // A second, smaller knock just after the first: something giving way.
        const float env = AttackDecay(t, 0.001f, 0.07f) + 0.5f * AttackDecay(t - 0.035f, 0.001f, 0.04f);
        return SoftClip(1.4f * (0.9f * th + 1.6f * body * env));
    });
}

std::vector<float> Rotate() {
    constexpr float kLength = 0.55f;
    Noise noise(300);
    StateVariableFilter air;
    OnePole dark;  // white noise through a band-pass still hisses above it
    dark.SetCutoff(2000, kFx);
    int n = 0;
    return Render(kLength, kFx, [&](float t) {
        const float h = Hump(t, kLength);
        if (n++ % kSweepStep == 0) air.Set(350.0f + 1500.0f * h, 1.1f, kFx);
        return air.Process(dark.LowPass(noise.Next())).band * h * std::sqrt(h);
    });
}

std::vector<float> TurnBack() {
    Noise noise(400);
    StateVariableFilter air;
    OnePole dark;
    dark.SetCutoff(2000, kFx);
    Oscillator tone(kFx);
    OnePole soft;
    soft.SetCutoff(1200, kFx);
    int n = 0;
    return Render(0.42, kFx, [&](float t) {
        if (n++ % kSweepStep == 0) air.Set(300.0f + 1100.0f * std::exp(-t / 0.12f), 1.1f, kFx);
        const float whoosh = air.Process(dark.LowPass(noise.Next())).band * AttackDecay(t, 0.03f, 0.13f);
        const float fall = soft.LowPass(tone.Triangle(330.0f + 190.0f * std::exp(-t / 0.1f))) * AttackDecay(t, 0.01f, 0.12f);
        return whoosh + 0.25f * fall;
    });
}

std::vector<float> Plug() {
    Oscillator pop(kFx), thunk(kFx);
    Noise noise(500);
    OnePole hp;
    hp.SetCutoff(3000, kFx);
    return Render(0.2, kFx, [&](float t) {
        const float p = pop.Sine(380.0f + 500.0f * (1.0f - std::exp(-t / 0.012f))) * AttackDecay(t, 0.001f, 0.045f);
        const float k = thunk.Sine(140.0f * (1.0f + 0.5f * std::exp(-t / 0.01f))) * AttackDecay(t, 0.001f, 0.03f);
        const float c = hp.HighPass(noise.Next()) * AttackDecay(t, 0.0002f, 0.002f);
        return p + 0.6f * k + 0.3f * c;
    });
}

std::vector<float> Destroy() {
    constexpr int kPings = 6;
    static constexpr std::array<float, 5> kHigh = {84, 86, 88, 91, 93};  // C major pentatonic, sixth octave
    Noise noise(600);
    std::array<float, kPings> at{}, hz{};
    for (int k = 0; k < kPings; ++k) {
        at[k] = 0.02f + 0.07f * static_cast<float>(k) + noise.Range(0.0f, 0.03f);
        hz[k] = NoteHz(kHigh[(noise.NextUInt() >> 8) % kHigh.size()]);
    }
    std::array<Oscillator, kPings> pings{Oscillator(kFx), Oscillator(kFx), Oscillator(kFx),
                                         Oscillator(kFx), Oscillator(kFx), Oscillator(kFx)};
    Oscillator glide(kFx);
    OnePole soft;
    soft.SetCutoff(2000, kFx);
    return Render(0.8, kFx, [&](float t) {
        const float tremolo = 0.75f + 0.25f * Sine(14.0 * t);
        float v = soft.LowPass(glide.Triangle(220.0f + 660.0f * std::exp(-t / 0.25f))) * tremolo *
                  AttackDecay(t, 0.01f, 0.28f);
        for (int k = 0; k < kPings; ++k) v += 0.25f * pings[k].Sine(hz[k]) * AttackDecay(t - at[k], 0.001f, 0.05f);
        return v;
    });
}

std::vector<float> Pop(int variant) {
    const float f0 = variant == 1 ? 480.0f : 600.0f;
    Oscillator osc(kFx);
    return Render(0.12, kFx, [&](float t) {
        return osc.Sine(f0 * (1.0f + 0.9f * (1.0f - std::exp(-t / 0.02f)))) * AttackDecay(t, 0.0015f, 0.03f);
    });
}

std::vector<float> Win() {
    static constexpr std::array<float, 4> kNotes = {72, 76, 79, 84};  // C5 E5 G5 C6
    std::vector<float> out(static_cast<size_t>(SampleCount(1.7, kFx)));
    for (size_t i = 0; i < kNotes.size(); ++i) {
        const bool last = i + 1 == kNotes.size();
        const auto note = Bell(NoteHz(kNotes[i]), last ? 1.35 : 0.6, last ? 0.55f : 0.22f, 1.4f);
        MixInto(out, note, SampleCount(0.11 * static_cast<double>(i), kFx), last ? 0.9f : 0.7f);
    }
    // A soft chord under the last note, so the jingle lands.
    for (float m : {60.0f, 64.0f, 67.0f}) {
        Oscillator osc(kFx);
        const float hz = NoteHz(m);
        const auto pad = Render(1.37, kFx, [&](float t) { return osc.Sine(hz) * Adsr(t, 0.03f, 0.3f, 0.6f, 0.9f, 0.4f); });
        MixInto(out, pad, SampleCount(0.33, kFx), 0.18f);
    }
    return out;
}

std::vector<float> Fail() {
    static constexpr std::array<float, 3> kNotes = {67, 66, 65};  // G4 F#4 F4: a falling sigh
    static constexpr std::array<float, 3> kGate = {0.2f, 0.2f, 0.75f};
    std::vector<float> out(static_cast<size_t>(SampleCount(1.3, kFx)));
    for (size_t i = 0; i < kNotes.size(); ++i) {
        const bool last = i + 1 == kNotes.size();
        Oscillator tri(kFx), sine(kFx);
        OnePole soft;
        soft.SetCutoff(1500, kFx);
        const float hz = NoteHz(kNotes[i]);
        const auto note = Render(kGate[i] + 0.14, kFx, [&](float t) {
            const float vibrato = last && t > 0.15f ? 1.0f + 0.012f * Sine(5.5 * (t - 0.15f)) : 1.0f;
            const float v = 0.6f * tri.Triangle(hz * vibrato) + 0.4f * sine.Sine(hz * vibrato);
            return soft.LowPass(v) * Adsr(t, 0.015f, 0.1f, 0.7f, kGate[i], 0.12f);
        });
        MixInto(out, note, SampleCount(0.22 * static_cast<double>(i), kFx));
    }
    return out;
}

std::vector<float> CoinGain() {
    std::vector<float> out(static_cast<size_t>(SampleCount(0.5, kFx)));
    MixInto(out, Bell(NoteHz(83), 0.2, 0.08f, 1.2f), 0, 0.7f);                        // B5
    MixInto(out, Bell(NoteHz(88), 0.42, 0.25f, 1.2f), SampleCount(0.075, kFx), 1.0f);  // E6
    return out;
}

std::vector<float> CoinSpend() {
    std::vector<float> out(static_cast<size_t>(SampleCount(0.4, kFx)));
    MixInto(out, Bell(NoteHz(88), 0.18, 0.06f, 0.8f), 0, 0.8f);                        // E6
    MixInto(out, Bell(NoteHz(83), 0.32, 0.16f, 0.8f), SampleCount(0.07, kFx), 1.0f);  // B5
    Noise noise(700);
    OnePole hp;
    hp.SetCutoff(4000, kFx);
    const auto chink = Render(0.03, kFx, [&](float t) { return hp.HighPass(noise.Next()) * AttackDecay(t, 0.0005f, 0.006f); });
    MixInto(out, chink, 0, 0.25f);
    return out;
}

std::vector<float> NotEnough() {
    std::vector<float> out(static_cast<size_t>(SampleCount(0.32, kFx)));
    for (int i = 0; i < 2; ++i) {
        Oscillator tri(kFx);
        OnePole soft;
        soft.SetCutoff(900, kFx);
        const float hz = NoteHz(58);  // B flat 3, low and muted: a gentle "no"
        const auto note = Render(0.16, kFx, [&](float t) { return soft.LowPass(tri.Triangle(hz)) * Adsr(t, 0.005f, 0.05f, 0.5f, 0.08f, 0.05f); });
        MixInto(out, note, SampleCount(0.13 * i, kFx));
    }
    return out;
}

// ---- soundtrack ----
// 100 beats a minute, eight two-bar chords: C Am F G C Em F G, 38.4 s. Every note is mixed
// into the loop with wrap-around, so tails ringing past the end sound at the start and the
// seam cannot be heard.

constexpr int kMr = GameSounds::MusicSampleRate;
constexpr int kBeat = kMr * 60 / 100;  // 13230 samples: a whole number, so the grid is exact
constexpr int kBeatsPerChord = 8;

struct Chord {
    float root;  // bass note
    std::array<float, 3> pad;
};
constexpr std::array<Chord, 8> kChords = {{
    {36, {55, 60, 64}},  // C
    {45, {57, 60, 64}},  // Am
    {41, {57, 60, 65}},  // F
    {43, {55, 59, 62}},  // G
    {36, {55, 60, 64}},  // C
    {40, {55, 59, 64}},  // Em
    {41, {57, 60, 65}},  // F
    {43, {55, 59, 62}},  // G
}};

struct MelodyNote {
    float beat;  // from the start of its chord
    float midi;
};
constexpr int kMaxNotes = 8;
struct Phrase {
    int count;
    std::array<MelodyNote, kMaxNotes> notes;
};
constexpr std::array<Phrase, 8> kMelody = {{
    {7, {{{0, 76}, {1, 79}, {2, 81}, {3, 79}, {4, 76}, {6, 74}, {7, 72}}}},
    {7, {{{0, 72}, {1, 76}, {2, 81}, {3.5f, 79}, {4, 76}, {6, 74}, {7, 76}}}},
    {7, {{{0, 77}, {1, 76}, {2, 72}, {3, 74}, {4, 69}, {6, 72}, {7, 74}}}},
    {7, {{{0, 74}, {1, 79}, {2, 83}, {3, 81}, {4, 79}, {5.5f, 74}, {6, 71}}}},
    {8, {{{0, 72}, {0.5f, 76}, {1, 79}, {2, 84}, {3, 83}, {4, 79}, {6, 76}, {7, 79}}}},
    {7, {{{0, 83}, {1, 79}, {2, 76}, {3, 79}, {4, 71}, {5, 74}, {6, 76}}}},
    {8, {{{0, 81}, {1, 77}, {2, 72}, {3, 77}, {4, 81}, {5, 84}, {6, 81}, {7, 77}}}},
    {7, {{{0, 79}, {1, 74}, {2, 71}, {3, 74}, {4, 79}, {6, 74}, {7, 71}}}},
}};

// Adds seconds of sampleAt(t) into the loop from start on, wrapping past its end; straight
// into the loop, so no note needs a buffer of its own.
template <class F>
void AddLooped(std::span<float> loop, long start, double seconds, float gain, F&& sampleAt) {
    const long n = static_cast<long>(loop.size());
    const int count = SampleCount(seconds, kMr);
    auto at = static_cast<size_t>(((start % n) + n) % n);
    constexpr float dt = 1.0f / kMr;
    for (int i = 0; i < count; ++i) {
        loop[at] += gain * sampleAt(static_cast<float>(i) * dt);
        if (++at == loop.size()) at = 0;
    }
}

// The chord's three notes, each two sine voices a few cents apart that beat slowly against
// each other, with a touch of the third harmonic for warmth; one envelope for the chord.
std::vector<float> PadSound(const std::array<float, 3>& notes, float gate) {
    constexpr float kDetune = 1.0040524f;  // 7 cents
    constexpr float kRelease = 1.4f;
    std::array<Oscillator, 6> voices{Oscillator(kMr, 0.0), Oscillator(kMr, 0.37), Oscillator(kMr, 0.0),
                                     Oscillator(kMr, 0.61), Oscillator(kMr, 0.0), Oscillator(kMr, 0.13)};
    std::array<Oscillator, 3> warmth{Oscillator(kMr), Oscillator(kMr), Oscillator(kMr)};
    std::array<float, 3> hz{};
    for (size_t i = 0; i < 3; ++i) hz[i] = NoteHz(notes[i]);
    return Render(gate + kRelease, kMr, [&](float t) {
        float v = 0;
        for (size_t i = 0; i < 3; ++i)
            v += voices[2 * i].Sine(hz[i] * kDetune) + voices[2 * i + 1].Sine(hz[i] / kDetune) +
                 0.12f * warmth[i].Sine(3.0f * hz[i]);
        return v * Adsr(t, 0.9f, 0.5f, 0.8f, gate, kRelease);
    });
}

std::vector<float> BassSound(float midi) {
    const float hz = NoteHz(midi);
    Oscillator osc(kMr), octave(kMr);
    return Render(1.5, kMr, [&](float t) {
        return (osc.Sine(hz) + 0.15f * octave.Sine(2.0f * hz)) * Adsr(t, 0.02f, 0.3f, 0.6f, 1.1f, 0.35f);
    });
}

// Chords and bass notes come back in the progression: each is made once and mixed where it sounds.
template <class Key, class Make>
const std::vector<float>& Cached(std::map<Key, std::vector<float>>& cache, const Key& key, Make&& make) {
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, make()).first;
    return it->second;
}

void AddPluck(std::span<float> loop, long start, float midi, float gain, Noise& noise) {
    constexpr double kLength = 1.25;  // -60 dB by 1.1 s
    constexpr float kFade = 0.15f;    // the string is damped at the end, not cut
    Pluck pluck(NoteHz(midi), kMr, 0.45f, 1.1f, noise);
    AddLooped(loop, start, kLength, gain, [&](float t) {
        const float v = pluck.Next();
        const float left = static_cast<float>(kLength) - t;
        return left < kFade ? v * Hump(left, 2 * kFade) : v;
    });
}

std::vector<float> Soundtrack() {
    const long chordLength = static_cast<long>(kBeat) * kBeatsPerChord;
    std::vector<float> loop(static_cast<size_t>(chordLength * static_cast<long>(kChords.size())), 0.0f);
    std::vector<float> melody(loop.size(), 0.0f);
    const float gate = static_cast<float>(kBeatsPerChord * kBeat) / kMr;
    Noise noise(800);
    std::map<std::array<float, 3>, std::vector<float>> pads;
    std::map<float, std::vector<float>> basses;
    for (size_t c = 0; c < kChords.size(); ++c) {
        const Chord& chord = kChords[c];
        const long start = static_cast<long>(c) * chordLength;
        MixIntoLooped(loop, Cached(pads, chord.pad, [&] { return PadSound(chord.pad, gate); }), start, 0.09f);
        const auto& bass = Cached(basses, chord.root, [&] { return BassSound(chord.root); });
        for (int beat = 0; beat < kBeatsPerChord; beat += 2) MixIntoLooped(loop, bass, start + static_cast<long>(beat) * kBeat, 0.22f);
        const Phrase& phrase = kMelody[c];
        for (int i = 0; i < phrase.count; ++i) {
            const MelodyNote& n = phrase.notes[static_cast<size_t>(i)];
            // A little life: the first note of a phrase leans in, the others vary slightly.
            const float gain = (i == 0 ? 0.3f : 0.24f) * noise.Range(0.85f, 1.0f);
            AddPluck(melody, start + std::lround(n.beat * static_cast<float>(kBeat)), n.midi, gain, noise);
        }
    }
    // An echo three quarters of a beat behind widens the plucks without blurring the pads.
    LoopedEcho(melody, kBeat * 3 / 4, 0.35f, 0.35f, 0.4f);
    for (size_t i = 0; i < loop.size(); ++i) loop[i] = SoftClip(loop[i] + melody[i]);
    Normalize(loop, 0.55f);
    return loop;
}

// Every sound with its length, which is known without making it: the silent device and the
// audio player time sounds by length alone. The lengths are those the makers render.
struct Description {
    const char* name;
    int sampleCount;
    int rate;
    std::vector<float> (*make)();
};

// Every effect starts and ends at rest (no click) and is scaled to a chosen loudness.
std::vector<float> Effect(std::vector<float> samples, float peak) {
    FadeIn(samples, SampleCount(0.0005, kFx));
    FadeOut(samples, SampleCount(0.008, kFx));
    Normalize(samples, peak);
    return samples;
}

int Fx(double seconds) { return SampleCount(seconds, kFx); }

const std::vector<Description>& Descriptions() {
    static const std::vector<Description> all = {
        {"buttonPress_1", Fx(0.07), kFx, [] { return Effect(ButtonPress(1), 0.5f); }},
        {"buttonPress_2", Fx(0.07), kFx, [] { return Effect(ButtonPress(2), 0.5f); }},
        {"hit_1", Fx(0.42), kFx, [] { return Effect(Hit(1), 0.7f); }},
        {"hit_2", Fx(0.42), kFx, [] { return Effect(Hit(2), 0.7f); }},
        {"hit_3", Fx(0.42), kFx, [] { return Effect(Hit(3), 0.7f); }},
        {"rotate_1", Fx(0.55), kFx, [] { return Effect(Rotate(), 0.4f); }},
        {"turnBack_1", Fx(0.42), kFx, [] { return Effect(TurnBack(), 0.4f); }},
        {"plug_1", Fx(0.2), kFx, [] { return Effect(Plug(), 0.6f); }},
        {"destroy_1", Fx(0.8), kFx, [] { return Effect(Destroy(), 0.5f); }},
        {"win_1", Fx(1.7), kFx, [] { return Effect(Win(), 0.6f); }},
        {"fail_1", Fx(1.3), kFx, [] { return Effect(Fail(), 0.5f); }},
        {"pop_1", Fx(0.12), kFx, [] { return Effect(Pop(1), 0.5f); }},
        {"pop_2", Fx(0.12), kFx, [] { return Effect(Pop(2), 0.5f); }},
        {"coinGain_1", Fx(0.5), kFx, [] { return Effect(CoinGain(), 0.5f); }},
        {"coinSpend_1", Fx(0.4), kFx, [] { return Effect(CoinSpend(), 0.45f); }},
        {"notEnough_1", Fx(0.32), kFx, [] { return Effect(NotEnough(), 0.45f); }},
        {"music_main", kBeat * kBeatsPerChord * static_cast<int>(kChords.size()), kMr, [] { return Soundtrack(); }},
    };
    return all;
}
}  // namespace

namespace GameSounds {
GameSoundBank SynthesizeAll() {
    GameSoundBank bank;
    for (const Description& d : Descriptions()) bank[d.name] = AudioClip::Create(d.name, d.make(), d.rate);
    return bank;
}

GameSoundBank DescribeAll() {
    GameSoundBank bank;
    for (const Description& d : Descriptions())
        bank[d.name] = AudioClip::CreateDeferred(d.name, d.sampleCount, d.rate, d.make);
    return bank;
}
}  // namespace GameSounds
