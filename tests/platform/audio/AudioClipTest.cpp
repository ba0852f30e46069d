/*
 * Checks the two ways to make a clip: from samples at hand, and deferred, where a function
 * supplies them on the first call to Samples. A deferred clip is described by a sample count and a
 * rate, so its length is known before any sample exists. That description is binding: the supplied
 * samples are fitted to it. Input that cannot describe a clip gives null and one logged error.
 */
#include <gtest/gtest.h>
#include "tests/support/LogCapture.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

TEST(AudioClip, LengthIsSamplesOverRate) {
    struct Case {
        int samples, rate;
        float seconds;
    };
    // Length is samples divided by rate: 661500 / 22050 = 30 seconds. No samples is a valid clip
    // of length 0.
    for (Case c : {Case{44100, 44100, 1.0f}, Case{22050, 44100, 0.5f}, Case{661500, 22050, 30.0f}, Case{0, 22050, 0.0f}}) {
        auto clip = AudioClip::Create("c", std::vector<float>(static_cast<size_t>(c.samples), 0.1f), c.rate);
        ASSERT_NE(clip, nullptr);
        EXPECT_FLOAT_EQ(clip->Length(), c.seconds) << c.samples << " at " << c.rate;
        EXPECT_EQ(clip->SampleCount(), c.samples);
        EXPECT_EQ(clip->SampleRate(), c.rate);
    }
}

TEST(AudioClip, KeepsNameAndSamples) {
    auto clip = AudioClip::Create("hit_1", {0.25f, -0.5f}, 8000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "hit_1");
    ASSERT_EQ(clip->Samples().size(), 2u);
    EXPECT_EQ(clip->Samples()[1], -0.5f);
}

TEST(AudioClip, RefusesRateThatIsNotPositive) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Create("bad", {0.1f}, 0), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", {0.1f}, -44100), nullptr);
    EXPECT_EQ(log.Count(LogSeverity::Error), 2);
}

TEST(AudioClip, DeferredClipMakesItsSamplesOnFirstUseOnly) {
    int made = 0;
    auto clip = AudioClip::CreateDeferred("later", 3, 8000, [&made] {
        ++made;
        return std::vector<float>{0.1f, 0.2f, 0.3f};
    });
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->HasSamples());
    EXPECT_EQ(clip->SampleCount(), 3);
    EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 8000);
    // Checked before Samples is called, because that call is what runs the function.
    EXPECT_EQ(made, 0);
    ASSERT_EQ(clip->Samples().size(), 3u);
    EXPECT_EQ(clip->Samples()[2], 0.3f);
    EXPECT_TRUE(clip->HasSamples());
    EXPECT_EQ(made, 1);
}

TEST(AudioClip, DeferredClipKeepsItsDescribedLength) {
    struct Case {
        std::vector<float> made;
        std::vector<float> kept;
    };
    // The clip is described as 3 samples. One supplied sample is padded with zeros to 3, and of
    // four the last is cut.
    for (const Case& c : {Case{{0.5f}, {0.5f, 0, 0}}, Case{{0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f}}}) {
        LogCapture log;
        auto clip = AudioClip::CreateDeferred("odd", 3, 8000, [&c] { return c.made; });
        ASSERT_NE(clip, nullptr);
        auto s = clip->Samples();
        EXPECT_EQ(std::vector<float>(s.begin(), s.end()), c.kept);
        EXPECT_EQ(clip->SampleCount(), 3);
        // The mismatch only comes to light once Samples has run the function, so the error is
        // counted after that call.
        EXPECT_EQ(log.Count(LogSeverity::Error), 1);
    }
}

TEST(AudioClip, DeferredClipRefusesWhatCannotBeMade) {
    LogCapture log;
    auto some = [] { return std::vector<float>{0.1f}; };
    EXPECT_EQ(AudioClip::CreateDeferred("bad", 1, 0, some), nullptr);
    EXPECT_EQ(AudioClip::CreateDeferred("bad", -1, 8000, some), nullptr);
    EXPECT_EQ(AudioClip::CreateDeferred("bad", 1, 8000, nullptr), nullptr);
    EXPECT_EQ(log.Count(LogSeverity::Error), 3);
}
