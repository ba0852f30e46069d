/*
 * These tests check the handover inside DeferredAudioDevice, which plays on a silent clock until
 * its second Update and then calls the opener it was given. Voices made before that point must
 * keep their handles, settings and playing state on the opened device, and a suspension or
 * reserved room must carry over too. If the opener returns null, the silent clock simply goes on.
 * Updates are counted exactly in each test, since they both pass time and trigger the opening.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/DeferredAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "tests/support/HeapCount.h"

namespace {
constexpr double kFrame = 0.02;

// The "real" device is a silent one the test can look into.
class DeferredAudioDeviceTest : public testing::Test {
protected:
    // At 1000 samples a second, the number of samples equals the length in milliseconds.
    std::shared_ptr<AudioClip> Clip(int ms) {
        return AudioClip::Create("tone", std::vector<float>(static_cast<size_t>(ms), 0.5f), 1000);
    }
    VoiceId Voice(const std::shared_ptr<AudioClip>& clip, bool play, float volume = 1, float pitch = 1,
                  bool loop = false) {
        VoiceId v = device.CreateVoice();
        device.SetClip(v, clip);
        device.SetVolume(v, volume);
        device.SetPitch(v, pitch);
        device.SetLoop(v, loop);
        // Play comes last, because giving a voice a clip stops it.
        if (play) device.Play(v);
        return v;
    }
    int FramesUntilStopped(VoiceId v, int limit = 1000) {
        int frames = 0;
        // The limit keeps a voice that never ends, such as a looping one, from hanging the test.
        while (device.IsPlaying(v) && frames < limit) {
            device.Update(kFrame);
            ++frames;
        }
        return frames;
    }

    int opens = 0;
    SilentAudioDevice* real = nullptr;  // owned by the device once opened
    bool refuse = false;
    // The opener reads the counter, the pointer and the refusal flag through this, so the device
    // is declared after them. The flag is read only when the opener runs, which lets a test set it
    // after the device is built.
    DeferredAudioDevice device{[this]() -> std::unique_ptr<AudioDevice> {
        ++opens;
        if (refuse) return nullptr;
        auto d = std::make_unique<SilentAudioDevice>();
        real = d.get();
        return d;
    }};
};
}  // namespace

TEST_F(DeferredAudioDeviceTest, OpensAtTheSecondUpdateAndMovesEveryLiveVoiceUnderItsHandle) {
    auto music = Clip(1200), blip = Clip(10), idle = Clip(300);
    VoiceId playing = Voice(music, true, 0.4f, 1.5f, false);
    VoiceId looping = Voice(blip, true, 1, 1, true);
    VoiceId ended = Voice(blip, true);
    VoiceId stopped = Voice(idle, false, 0.7f);

    device.Update(kFrame);  // the first frame: nothing opens yet
    EXPECT_EQ(opens, 0);
    EXPECT_FALSE(device.IsPlaying(ended));  // 10 ms: over within the first frame
    device.Update(kFrame);
    ASSERT_EQ(opens, 1);
    ASSERT_NE(real, nullptr);
    EXPECT_TRUE(device.Opened());

    // The ended and the stopped voice move as well, not just the two that sound, because their
    // handles must stay usable.
    EXPECT_EQ(real->LiveVoiceCount(), 4);
    EXPECT_EQ(device.LiveVoiceCount(), 4);
    for (VoiceId v : {playing, looping, ended, stopped}) EXPECT_TRUE(device.IsAlive(v));
    EXPECT_EQ(device.Clip(playing), music);
    EXPECT_FLOAT_EQ(device.Volume(playing), 0.4f);
    EXPECT_FLOAT_EQ(device.Pitch(playing), 1.5f);
    EXPECT_TRUE(device.Loop(looping));
    EXPECT_FLOAT_EQ(device.Volume(stopped), 0.7f);
    EXPECT_TRUE(device.IsPlaying(looping));
    EXPECT_FALSE(device.IsPlaying(ended));  // an ended sound is not played twice
    EXPECT_FALSE(device.IsPlaying(stopped));

    // Started again on the real device: its whole 1.2 s at pitch 1.5 lie ahead.
    EXPECT_EQ(FramesUntilStopped(playing), 40);
    device.DestroyVoice(looping);
    EXPECT_EQ(real->LiveVoiceCount(), 3);
    EXPECT_FALSE(device.IsAlive(looping));
    device.Update(kFrame);
    EXPECT_EQ(opens, 1);  // once only
}

TEST_F(DeferredAudioDeviceTest, WithoutARealDeviceTheSilentOnePlaysOn) {
    refuse = true;
    VoiceId v = Voice(Clip(200), true);
    device.Update(kFrame);
    device.Update(kFrame);
    EXPECT_EQ(opens, 1);
    EXPECT_FALSE(device.IsAudible());
    EXPECT_TRUE(device.IsAlive(v));
    // The clip lasts ten frames and two have passed, so eight are left; a restart at the failed
    // opening would give ten.
    EXPECT_EQ(FramesUntilStopped(v), 8);  // the rest of its 0.2 s on the silent clock
    device.Play(v);
    EXPECT_TRUE(device.IsPlaying(v));
}

TEST_F(DeferredAudioDeviceTest, APauseBeforeTheOpeningHoldsOnTheRealDevice) {
    VoiceId v = Voice(Clip(200), true);
    // Suspended before any Update, so the state has to be handed to a device that does not exist
    // yet.
    device.Suspend();
    device.Update(kFrame);
    device.Update(kFrame);
    ASSERT_NE(real, nullptr);
    EXPECT_TRUE(real->IsSuspended());
    EXPECT_TRUE(device.IsPlaying(v));
    device.Update(kFrame);  // held: no time passes for it
    device.Resume();
    // All ten frames of the 0.2 s clip are still to come, as none of the three Updates under
    // suspension moved it.
    EXPECT_EQ(FramesUntilStopped(v), 10);
}

TEST_F(DeferredAudioDeviceTest, RoomReservedBeforeTheOpeningHoldsOnTheRealDevice) {
    if (!HeapCount::Counting()) GTEST_SKIP() << "the heap is not counted under the address sanitizer";
    auto clip = Clip(100);
    // The reservation is made before the opening, so it must be passed on for the eight voices to
    // fit without allocating.
    device.ReserveVoices(8);
    device.Update(kFrame);
    device.Update(kFrame);
    ASSERT_NE(real, nullptr);
    std::vector<VoiceId> voices;
    // The test's own vector gets its room before the count is taken, so that its growth is not
    // charged to the device.
    voices.reserve(8);
    const long reserved = HeapCount::Allocations();
    for (int i = 0; i < 8; ++i) voices.push_back(Voice(clip, true));
    EXPECT_EQ(HeapCount::Allocations(), reserved);
    EXPECT_EQ(real->LiveVoiceCount(), 8);
}
