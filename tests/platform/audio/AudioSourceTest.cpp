/*
 * These tests drive AudioSource components through a scene and a frame loop and watch the voices
 * they take on the device held by AudioSystem. The fixed clock makes every frame 0.02 s, so a
 * clip's length can be counted in frames and no test waits on real time. The device, the clip
 * registry and the time scale are shared by all tests in the process, so the fixture and the tests
 * reset what they touch. Voice counts are the main evidence, as they show when a source takes a
 * voice and when it gives it back.
 */
#include <gtest/gtest.h>
#include "tests/support/LogCapture.h"

#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Core.h"

namespace {
constexpr double kFrame = 0.02;

class AudioSourceTest : public testing::Test {
protected:
    // Every test starts on a device without live voices. Voices left by an earlier test would
    // upset the exact counts below.
    AudioSourceTest() { AudioSystem::SetDevice(nullptr); }
    // The registry outlives the fixture, so a clip registered by one test would still be found by
    // the next.
    ~AudioSourceTest() override { AudioClips::Clear(); }

    AudioDevice& Device() { return AudioSystem::Device(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    AudioSource* NewSource(std::shared_ptr<AudioClip> c) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->clip = std::move(c);
        return s;
    }

    // Members are built in declaration order, so the scene has to stand above the loop that is
    // constructed from it.
    Scene scene;
    FrameLoop loop{scene, std::make_unique<FixedClock>(kFrame)};
    // 0.1 s: five frames.
    std::shared_ptr<AudioClip> clip = AudioClip::Create("blip", std::vector<float>(10, 0.5f), 100);
};
}  // namespace

TEST_F(AudioSourceTest, PlaysItsFieldsOnOneVoiceAndStops) {
    AudioSource* s = NewSource(clip);
    s->volume = 0.7f;
    s->pitch = 1.5f;
    s->loop = true;
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Device().LiveVoiceCount(), 0);  // no voice until the first play
    s->Play();
    ASSERT_TRUE(s->IsPlaying());
    EXPECT_EQ(Device().LiveVoiceCount(), 1);
    s->Play();  // starts over on the same voice
    EXPECT_EQ(Device().LiveVoiceCount(), 1);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, DeviceAdvancesOncePerFrameByUnscaledTime) {
    AudioSource* s = NewSource(clip);
    // Were the device fed scaled time, five frames would advance it only 0.025 s and the 0.1 s
    // clip would still be playing at the last check. On real time four frames make 0.08 s and the
    // fifth reaches the end.
    Time::SetTimeScale(0.25f);  // sound runs on real time
    s->Play();
    Frames(4);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
    // The scale is global and would carry over into later tests.
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, FieldChangesReachAPlayingVoiceByTheEndOfTheFrame) {
    AudioSource* s = NewSource(clip);
    // Looping keeps the clip from ending on its own. Otherwise one frame at pitch 1 and two at
    // pitch 2 would use up its 0.1 s, and the last check would pass without the clip change.
    s->loop = true;
    s->Play();
    Frames(1);
    s->volume = 0.25f;
    s->pitch = 2.0f;
    Frames(1);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(Device().Volume(s->Voice()), 0.25f);
    EXPECT_FLOAT_EQ(Device().Pitch(s->Voice()), 2.0f);
    auto other = AudioClip::Create("other", std::vector<float>(10, 0.1f), 100);
    s->clip = other;
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());  // a new clip stops the voice, as a new Play would be needed
}

TEST_F(AudioSourceTest, DestroyingTheSourceOrItsObjectFreesTheVoice) {
    AudioSource* a = NewSource(clip);
    AudioSource* b = NewSource(clip);
    a->Play();
    b->Play();
    ASSERT_EQ(Device().LiveVoiceCount(), 2);
    // The voice must go within the Destroy call: the counts are read before another frame runs.
    scene.Destroy(a);
    EXPECT_EQ(Device().LiveVoiceCount(), 1);
    scene.Destroy(b->GetGameObject());
    EXPECT_EQ(Device().LiveVoiceCount(), 0);
    // One more frame checks that the loop copes with both sources being gone.
    Frames(1);
}

TEST_F(AudioSourceTest, ASourceNeverSetUpStillFreesItsVoice) {
    GameObject* go = GameObject::Create("Inactive");
    // Switched off before the component is added, so Play first meets the source on an inactive
    // object. It must log and start nothing.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = clip;
    LogCapture log;
    s->Play();
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
    EXPECT_FALSE(s->IsPlaying());
    go->SetActive(true);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    go->SetActive(false);  // deactivation silences it
    EXPECT_FALSE(s->IsPlaying());
    scene.Destroy(go);
    EXPECT_EQ(Device().LiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ANewDeviceLeavesOldVoicesBehind) {
    AudioSource* s = NewSource(clip);
    s->Play();
    // The source still holds a handle from the replaced device. It must read as not playing, and
    // the next Play has to take a voice on the new device, which brings the count from 0 to 1.
    AudioSystem::SetDevice(std::make_unique<SilentAudioDevice>());
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Device().LiveVoiceCount(), 0);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(Device().LiveVoiceCount(), 1);
}

TEST_F(AudioSourceTest, ClipFieldsFindRegisteredClipsByName) {
    AudioClips::Register("blip", clip);
    AudioClipRef byName("blip");
    EXPECT_EQ(byName.Get(), clip);
    AudioClipRef byClip = clip;
    EXPECT_EQ(byClip.name, "blip");
    EXPECT_EQ(byClip.Get(), clip);

    AudioClipRef copy = byName;  // copies keep the clip they found
    // Registering null takes the name out of the registry. The copy was made after byName had
    // found its clip, so it no longer depends on the registry.
    AudioClips::Register("blip", nullptr);
    EXPECT_EQ(AudioClips::Find("blip"), nullptr);
    EXPECT_EQ(copy.Get(), clip);

    LogCapture log;
    // A failed lookup is reported once for this reference, so asking twice still leaves one error
    // in the log.
    AudioClipRef missing("nowhere");
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_EQ(log.Count(LogSeverity::Error), 1);
    EXPECT_TRUE(log.Contains("Audio clip \"nowhere\" is not registered."));
    EXPECT_EQ(AudioClipRef().Get(), nullptr);
    EXPECT_EQ(log.Count(LogSeverity::Error), 1);  // an unset field is not an error
}
