/*
 * These tests pin down how SilentAudioDevice keeps time for voices that make no sound, which lets
 * game code rely on clips ending when they should. Each test sets up a voice, advances the clock
 * in frames of 0.02 s and counts the frames until the voice stops, or reads its position in the
 * clip. The later tests cover handles: a destroyed voice's slot is used again, and the old handle
 * must neither read nor change the new voice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/SilentAudioDevice.h"

namespace {
constexpr double kFrame = 0.02;

class SilentAudioDeviceTest : public testing::Test {
protected:
    // 1.2 s at 1 kHz: lengths come out in whole frames of 0.02 s.
    std::shared_ptr<AudioClip> clip = AudioClip::Create("tone", std::vector<float>(1200, 0.5f), 1000);
    SilentAudioDevice device;

    VoiceId PlayingVoice(float pitch = 1, bool loop = false) {
        VoiceId v = device.CreateVoice();
        device.SetClip(v, clip);
        device.SetPitch(v, pitch);
        device.SetLoop(v, loop);
        // Play must follow SetClip, since a change of clip stops the voice.
        device.Play(v);
        return v;
    }

    // Frames advanced until the voice stops (or limit).
    int FramesUntilStopped(VoiceId v, int limit = 10000) {
        int frames = 0;
        // The limit bounds the count for a voice that would not stop by itself.
        while (device.IsPlaying(v) && frames < limit) {
            device.Advance(kFrame);
            ++frames;
        }
        return frames;
    }
};
}  // namespace

TEST_F(SilentAudioDeviceTest, PlaysForClipLengthOverPitch) {
    struct Case {
        float pitch;
        int frames;
    };
    // Frames are 1.2 s divided by pitch and by 0.02 s: at pitch 1.5 the clip lasts 0.8 s, which is
    // 40 frames.
    for (Case c : {Case{1.0f, 60}, Case{2.0f, 30}, Case{0.5f, 120}, Case{1.5f, 40}}) {
        VoiceId v = PlayingVoice(c.pitch);
        EXPECT_TRUE(device.IsPlaying(v));
        EXPECT_EQ(FramesUntilStopped(v), c.frames) << "pitch " << c.pitch;
        device.DestroyVoice(v);
    }
}

TEST_F(SilentAudioDeviceTest, PitchChangedMidwayAppliesToTheRest) {
    VoiceId v = PlayingVoice();
    for (int i = 0; i < 30; ++i) device.Advance(kFrame);  // 0.6 s in
    EXPECT_NEAR(device.PlaybackPosition(v), 0.6, 1e-9);
    device.SetPitch(v, 2.0f);
    EXPECT_EQ(FramesUntilStopped(v), 15);  // the remaining 0.6 s of clip in 0.3 s
}

TEST_F(SilentAudioDeviceTest, LoopKeepsPlayingAndEndsPassWhenLoopIsCleared) {
    VoiceId v = PlayingVoice(1.0f, true);
    for (int i = 0; i < 200; ++i) device.Advance(kFrame);  // 4 s: over three passes
    EXPECT_TRUE(device.IsPlaying(v));
    // Each pass takes 1.2 s, so after 4 s three passes (3.6 s) are done and the position has
    // wrapped to 0.4 s.
    EXPECT_NEAR(device.PlaybackPosition(v), 0.4, 1e-6);
    device.SetLoop(v, false);
    // 0.8 s of the 1.2 s pass is left, which is 40 frames.
    EXPECT_EQ(FramesUntilStopped(v), 40);  // finishes the current pass only
}

TEST_F(SilentAudioDeviceTest, StopRewindsAndPlayRestarts) {
    VoiceId v = PlayingVoice();
    for (int i = 0; i < 25; ++i) device.Advance(kFrame);
    // The voice is 0.5 s in. Had Play carried on from there, only 35 frames would be left instead
    // of the full 60.
    device.Play(v);  // already playing: from the beginning again
    EXPECT_EQ(FramesUntilStopped(v), 60);

    device.Play(v);
    for (int i = 0; i < 25; ++i) device.Advance(kFrame);
    // Stopped at 0.5 s. The full 60 frames after the next Play show that the position is not kept.
    device.Stop(v);
    EXPECT_FALSE(device.IsPlaying(v));
    device.Play(v);
    EXPECT_EQ(FramesUntilStopped(v), 60);
}

TEST_F(SilentAudioDeviceTest, ChangingTheClipStops) {
    VoiceId v = PlayingVoice();
    // The new clip is a temporary, so the voice itself has to keep it alive for the name to be
    // read below.
    device.SetClip(v, AudioClip::Create("other", std::vector<float>(100, 0.1f), 1000));
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_EQ(device.Clip(v)->Name(), "other");
}

TEST_F(SilentAudioDeviceTest, NothingToPlayIsNotPlaying) {
    VoiceId noClip = device.CreateVoice();
    device.Play(noClip);
    EXPECT_FALSE(device.IsPlaying(noClip));

    VoiceId empty = device.CreateVoice();
    device.SetClip(empty, AudioClip::Create("empty", {}, 1000));
    // Looping is the harder case for an empty clip: a pass without length can never carry the
    // voice forward, so Play must not leave it playing.
    device.SetLoop(empty, true);
    device.Play(empty);
    EXPECT_FALSE(device.IsPlaying(empty));
}

TEST_F(SilentAudioDeviceTest, StaleHandleDoesNothingAndReadsDefaults) {
    // Pitch and volume are set away from their defaults, so reading 1 through the old handle later
    // cannot be a leftover of this voice.
    VoiceId old = PlayingVoice(2.0f);
    device.SetVolume(old, 0.3f);
    device.DestroyVoice(old);
    EXPECT_FALSE(device.IsAlive(old));
    EXPECT_EQ(device.LiveVoiceCount(), 0);

    // The slot is reused by a new voice; the old handle must not reach it.
    VoiceId fresh = PlayingVoice();
    // Both handles have the same index yet compare unequal, so code must compare or pass on the
    // whole VoiceId, never the index alone.
    EXPECT_EQ(fresh.index, old.index);
    EXPECT_NE(fresh, old);
    device.Stop(old);
    device.SetPitch(old, 4.0f);
    device.SetClip(old, nullptr);
    device.DestroyVoice(old);
    EXPECT_TRUE(device.IsAlive(fresh));
    EXPECT_TRUE(device.IsPlaying(fresh));
    EXPECT_EQ(device.Pitch(fresh), 1.0f);
    EXPECT_EQ(device.Clip(fresh), clip);

    EXPECT_FALSE(device.IsPlaying(old));
    EXPECT_EQ(device.Volume(old), 1.0f);
    EXPECT_EQ(device.Pitch(old), 1.0f);
    EXPECT_FALSE(device.Loop(old));
    EXPECT_EQ(device.Clip(old), nullptr);
    // A default-made handle names no voice, even while the first slot is in use.
    EXPECT_FALSE(device.IsPlaying(VoiceId{}));
}

TEST_F(SilentAudioDeviceTest, DestroyingReleasesTheClip) {
    VoiceId v = PlayingVoice();
    std::weak_ptr<AudioClip> watch = clip;
    // After this the voice holds the only owning reference, so the clip lives exactly as long as
    // the voice does. PlayingVoice reads this member and has to run before the reset.
    clip.reset();
    EXPECT_FALSE(watch.expired());
    device.DestroyVoice(v);
    EXPECT_TRUE(watch.expired());
}

TEST_F(SilentAudioDeviceTest, SuspendFreezesVoicesAndResumeContinues) {
    VoiceId v = PlayingVoice();
    for (int i = 0; i < 30; ++i) device.Advance(kFrame);
    device.Suspend();
    // Ten seconds of updates would end the 1.2 s clip many times over if suspension let time
    // through.
    for (int i = 0; i < 500; ++i) device.Update(kFrame);
    EXPECT_TRUE(device.IsPlaying(v));
    EXPECT_NEAR(device.PlaybackPosition(v), 0.6, 1e-9);

    VoiceId startedWhileSuspended = PlayingVoice();
    EXPECT_TRUE(device.IsPlaying(startedWhileSuspended));
    device.Resume();
    EXPECT_EQ(FramesUntilStopped(v), 30);
    EXPECT_TRUE(device.IsPlaying(startedWhileSuspended));
    // Both voices share one clock. The 30 frames that finished the first also moved this one,
    // leaving 30 of its 60.
    EXPECT_EQ(FramesUntilStopped(startedWhileSuspended), 30);
}

TEST_F(SilentAudioDeviceTest, ClampsVolumeAndPitch) {
    VoiceId v = device.CreateVoice();
    // Every ordered comparison with NaN is false, so a clamp can let it through depending on how
    // it is written. Here it must land on the lower bound.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in, volume, pitch;
    };
    // Each input goes to both setters. For example, 2 is cut to 1 as a volume but kept as a pitch,
    // and 100 ends at the upper bound of both.
    for (Case c : {Case{0.5f, 0.5f, 0.5f}, Case{2.0f, 1.0f, 2.0f}, Case{-1.0f, 0.0f, AudioDevice::MinPitch},
                   Case{0.0f, 0.0f, AudioDevice::MinPitch}, Case{nan, 0.0f, AudioDevice::MinPitch},
                   Case{100.0f, 1.0f, AudioDevice::MaxPitch}}) {
        device.SetVolume(v, c.in);
        device.SetPitch(v, c.in);
        EXPECT_EQ(device.Volume(v), c.volume) << c.in;
        EXPECT_EQ(device.Pitch(v), c.pitch) << c.in;
    }
}

TEST_F(SilentAudioDeviceTest, ManyVoicesReuseSlots) {
    for (int round = 0; round < 3; ++round) {
        std::vector<VoiceId> voices;
        for (int i = 0; i < 50; ++i) voices.push_back(PlayingVoice());
        EXPECT_EQ(device.LiveVoiceCount(), 50);
        for (VoiceId v : voices) {
            // Indices stay below 50 in all three rounds, so freed slots are taken again and the
            // 150 voices made in total need no more room than 50.
            EXPECT_LT(v.index, 50u);
            device.DestroyVoice(v);
        }
    }
    EXPECT_EQ(device.LiveVoiceCount(), 0);
}
