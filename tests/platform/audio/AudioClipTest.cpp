#include <gtest/gtest.h>
#include "tests/support/LogCapture.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

TEST(AudioClip, LengthIsSamplesOverRate) {
    struct Case {
        int samples, rate;
        float seconds;
    };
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
