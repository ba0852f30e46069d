/*
 * These tests check the building blocks of sound synthesis by measuring their output: noise,
 * oscillators, a plucked string, envelopes, a filter and operations on whole buffers. Most
 * expected values follow from arithmetic on the inputs, such as crossings per second or gain at a
 * cutoff, instead of from recorded samples. Noise takes its seed from the caller, so every run
 * sees the same samples and the statistical bounds give the same result each time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/Synth.h"

using namespace Synth;

TEST(SynthNoise, SameSeedSameSequenceInRange) {
    // Equal seeds must agree sample for sample, while a neighbouring seed must give a different
    // sequence and not a shifted or partly equal one.
    Noise a(42), b(42), c(43);
    int differ = 0;
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float x = a.Next();
        EXPECT_EQ(x, b.Next());
        if (x != c.Next()) ++differ;
        ASSERT_GE(x, -1.0f);
        ASSERT_LT(x, 1.0f);
        sum += x;
    }
    EXPECT_GT(differ, 19000);
    // For evenly spread values the mean of 20000 samples strays by about 0.004, so 0.02 leaves
    // roughly five times that.
    EXPECT_NEAR(sum / 20000, 0.0, 0.02);
}

TEST(SynthNoise, RangeCoversBothEnds) {
    Noise n(7);
    // Both start outside the range, so the first sample replaces them. About 100 of the 10000
    // samples should fall within 0.01 of each end.
    float lo = 10, hi = -10;
    for (int i = 0; i < 10000; ++i) {
        const float x = n.Range(2.0f, 3.0f);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_GE(lo, 2.0f);
    EXPECT_LT(lo, 2.01f);
    EXPECT_LT(hi, 3.0f);
    EXPECT_GT(hi, 2.99f);
}

TEST(SynthOscillator, TableSineMatchesSine) {
    double worst = 0;
    // The phase runs from about -1.24 to 6.18 cycles, which covers negative phases and several
    // wraps of the table.
    for (int i = -1000; i < 5000; ++i) {
        const double cycles = i * 0.001237;
        worst = std::max(worst, std::fabs(Sine(cycles) - std::sin(6.283185307179586 * cycles)));
    }
    EXPECT_LT(worst, 1e-5);
    EXPECT_FLOAT_EQ(Triangle(0.0), -1.0f);
    EXPECT_FLOAT_EQ(Triangle(0.5), 1.0f);
    EXPECT_FLOAT_EQ(Triangle(0.25), 0.0f);
}

TEST(SynthOscillator, RunsAtItsFrequency) {
    // 441 Hz at 44.1 kHz: exactly 100 samples a cycle, so 441 rising zero crossings a second.
    Oscillator osc(44100);
    int crossings = 0;
    float previous = osc.Sine(441);
    for (int i = 1; i < 44100; ++i) {
        const float v = osc.Sine(441);
        // A strict test on one side and an inclusive one on the other count a rise once, even when
        // a sample lands exactly on zero.
        if (previous < 0 && v >= 0) ++crossings;
        previous = v;
    }
    EXPECT_NEAR(crossings, 441, 1);
}

TEST(SynthPluck, IsInTune) {
    // The loop's averaging adds half a sample; without compensation a high note goes ~1% flat.
    for (float hz : {261.63f, 440.0f, 987.77f}) {
        Noise noise(1);
        Pluck pluck(hz, 22050, 0.5f, 1.0f, noise);
        std::vector<float> s(8192);
        for (float& x : s) x = pluck.Next();
        // The first 2000 samples are skipped to let the noisy start settle. The longest lag is
        // about 88, for the lowest note, so the highest index read stays near 6184 and inside the
        // 8192 samples.
        const int from = 2000, len = 4096;
        const double period = 22050.0 / hz;
        // The sum is largest when the signal is shifted by a whole period, which makes the best
        // lag a measure of pitch.
        auto corr = [&](int lag) {
            double c = 0;
            for (int i = from; i < from + len; ++i) c += s[i] * s[i + lag];
            return c;
        };
        // Best lag near the period, refined by a parabola through its neighbours.
        const int guess = static_cast<int>(std::lround(period));
        int best = guess;
        for (int lag = guess - 3; lag <= guess + 3; ++lag)
            if (corr(lag) > corr(best)) best = lag;
        const double cm = corr(best - 1), c0 = corr(best), cp = corr(best + 1);
        // The peak of the parabola gives a fraction of a sample. Equal neighbours leave the lag as
        // it is, and a larger right neighbour moves it right.
        const double refined = best + 0.5 * (cm - cp) / (cm - 2 * c0 + cp);
        // At 440 Hz a period is about 50.1 samples, so being off by half a sample is 1%, well
        // outside the 0.3% allowed.
        EXPECT_NEAR(refined / period, 1.0, 0.003) << hz << " Hz";
    }
}

TEST(SynthPluck, DecaysAndStaysFinite) {
    Noise noise(3);
    Pluck pluck(330, 22050, 0.6f, 0.5f, noise);
    float early = 0, late = 0;
    for (int i = 0; i < 22050; ++i) {
        const float v = pluck.Next();
        ASSERT_TRUE(std::isfinite(v));
        if (i < 1000) early = std::max(early, std::fabs(v));
        if (i > 20000) late = std::max(late, std::fabs(v));
    }
    EXPECT_LE(early, 1.0f);
    // The factor 0.01 is -40 dB, which leaves a margin above the expected level.
    EXPECT_LT(late, early * 0.01f);  // about -60 dB after twice the decay time
}

TEST(SynthEnvelope, ShapesAreContinuousAndBounded) {
    EXPECT_EQ(AttackDecay(-0.1f, 0.01f, 0.1f), 0.0f);
    EXPECT_NEAR(AttackDecay(0.01f, 0.01f, 0.1f), 1.0f, 1e-5);
    // Just before the peak, the rise must already be close to 1, so that there is no jump where
    // attack hands over to decay.
    EXPECT_NEAR(AttackDecay(0.00999f, 0.01f, 0.1f), 1.0f, 1e-3);
    // 0.1 s past the peak is one decay constant, hence 1/e.
    EXPECT_NEAR(AttackDecay(0.11f, 0.01f, 0.1f), std::exp(-1.0f), 1e-5);

    // attack 0.1, decay 0.2 to 0.5, gate 1, release 0.5
    EXPECT_NEAR(Adsr(0.05f, 0.1f, 0.2f, 0.5f, 1.0f, 0.5f), 0.5f, 1e-5);
    // Halfway through the decay from 1 to 0.5 the level is 0.75. At 1.25 half of the release from
    // 0.5 is done, leaving 0.25, and past 1.5 it is exactly zero.
    EXPECT_NEAR(Adsr(0.2f, 0.1f, 0.2f, 0.5f, 1.0f, 0.5f), 0.75f, 1e-5);
    EXPECT_NEAR(Adsr(0.9f, 0.1f, 0.2f, 0.5f, 1.0f, 0.5f), 0.5f, 1e-5);
    EXPECT_NEAR(Adsr(1.25f, 0.1f, 0.2f, 0.5f, 1.0f, 0.5f), 0.25f, 1e-5);
    EXPECT_EQ(Adsr(1.6f, 0.1f, 0.2f, 0.5f, 1.0f, 0.5f), 0.0f);
    // A gate shorter than the attack releases from where the rise had got to.
    EXPECT_NEAR(Adsr(0.075f, 0.1f, 0.2f, 0.5f, 0.05f, 0.05f), 0.25f, 1e-5);

    EXPECT_EQ(Hump(0.0f, 1.0f), 0.0f);
    EXPECT_NEAR(Hump(0.5f, 1.0f), 1.0f, 1e-6);
    EXPECT_EQ(Hump(1.0f, 1.0f), 0.0f);
}

TEST(SynthFilter, LowPassPassesLowAndCutsHigh) {
    auto gainAt = [](float hz) {
        StateVariableFilter f;
        f.Set(1000, 0.707f, 44100);
        Oscillator osc(44100);
        float peak = 0;
        for (int i = 0; i < 44100; ++i) {
            const float y = f.Process(osc.Sine(hz)).low;
            // Only the second half second counts, after the filter's start-up transient has died
            // away.
            if (i > 22050) peak = std::max(peak, std::fabs(y));
        }
        return peak;
    };
    EXPECT_NEAR(gainAt(100), 1.0f, 0.02f);
    // At its cutoff a second-order low-pass has a gain equal to its Q, here 0.707. Three octaves
    // higher it has fallen by about 4 per octave, to 1/64 or 0.016.
    EXPECT_NEAR(gainAt(1000), 0.707f, 0.02f);
    EXPECT_LT(gainAt(8000), 0.02f);
}

TEST(SynthMix, OffsetsClipOrWrap) {
    const std::vector<float> src = {1, 2, 3};
    struct Case {
        long offset;
        bool looped;
        std::vector<float> expect;
    };
    // Without looping, samples outside the five places are dropped: offset -2 leaves only the 3.
    // Looped offsets wrap modulo 5, so -2 equals 3 and 12 equals 2.
    for (const Case& c : {Case{1, false, {0, 1, 2, 3, 0}}, Case{3, false, {0, 0, 0, 1, 2}}, Case{-2, false, {3, 0, 0, 0, 0}},
                          Case{3, true, {3, 0, 0, 1, 2}}, Case{-2, true, {3, 0, 0, 1, 2}}, Case{12, true, {0, 0, 1, 2, 3}}}) {
        std::vector<float> dst(5, 0.0f);
        if (c.looped)
            MixIntoLooped(dst, src, c.offset, 1.0f);
        else
            MixInto(dst, src, c.offset, 1.0f);
        EXPECT_EQ(dst, c.expect) << "offset " << c.offset << (c.looped ? " looped" : "");
    }
}

TEST(SynthMix, NormalizeAndFades) {
    // The largest magnitude is on a negative sample, so the peak must be taken from absolute
    // values. The gain is 0.8 / 0.4 = 2 and keeps the sign.
    std::vector<float> s = {0.1f, -0.4f, 0.2f};
    Normalize(s, 0.8f);
    EXPECT_FLOAT_EQ(Peak(s), 0.8f);
    EXPECT_FLOAT_EQ(s[1], -0.8f);

    // A silent buffer has peak 0, and dividing by it would fill the buffer with NaN.
    std::vector<float> silent(4, 0.0f);
    Normalize(silent, 1.0f);
    EXPECT_EQ(Peak(silent), 0.0f);

    std::vector<float> ones(100, 1.0f);
    FadeIn(ones, 10);
    FadeOut(ones, 10);
    EXPECT_EQ(ones.front(), 0.0f);
    EXPECT_EQ(ones.back(), 0.0f);
    EXPECT_EQ(ones[50], 1.0f);
    for (int i = 1; i < 10; ++i) EXPECT_GT(ones[i], ones[i - 1]);
}

TEST(SynthMix, SoftClipNeverExceedsOne) {
    for (float x = -10; x <= 10; x += 0.01f) ASSERT_LE(std::fabs(SoftClip(x)), 1.0f) << x;
    EXPECT_NEAR(SoftClip(0.1f), 0.1f, 0.001f);
}

TEST(SynthMix, LoopedEchoOfTheEndSoundsAtTheStart) {
    std::vector<float> s(1000, 0.0f);
    s[990] = 1.0f;
    LoopedEcho(s, 100, 0.5f, 0.5f, 0.0f);
    // Ten laps of 100 samples lead back to 990 with a level of 0.5 to the tenth, about 0.001.
    EXPECT_NEAR(s[990], 1.0f, 0.002f);  // its own echo, ten laps of the line later, is faint
    // 990 + 100 is 1090, which wraps to 90 in a buffer of 1000.
    EXPECT_NEAR(s[90], 0.5f, 1e-6);    // first echo, wrapped past the end
    EXPECT_NEAR(s[190], 0.25f, 1e-6);  // fed back once
}
