/*
 * With RS_HAVE_OPENAL defined, these tests run OpenAlAudioDevice against the library's null
 * driver, so they need no sound hardware. They follow a voice from its clip to the OpenAL source
 * and buffer behind it and count both, to show that sources are reused and each clip is uploaded
 * once. Playback runs on the library's own clock, so states are checked right after a call and
 * only one test waits for a clip to end. The last test covers the factory and its fall back to
 * silence.
 */
#ifdef RS_HAVE_OPENAL
#include <gtest/gtest.h>
#include "tests/support/LogCapture.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/openal/CreateAudioDevice.h"
#include "platform/audio/openal/OpenAlAudioDevice.h"
#include "platform/core/Log.h"

namespace {
// OpenAL Soft reads its driver list once per process, before the first device opens.
class OpenAlAudioDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before the device is opened and with overwrite on, so a driver chosen in the user's
        // environment does not take its place.
        setenv("ALSOFT_DRIVERS", "null", 1);
        device = OpenAlAudioDevice::Open();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // device without a null check.
        ASSERT_NE(device, nullptr) << "the null driver should always open";
    }

    static std::shared_ptr<AudioClip> Tone(float seconds) {
        std::vector<float> s(static_cast<size_t>(seconds * 22050));
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(static_cast<float>(i) * 0.1f);
        return AudioClip::Create("tone", std::move(s), 22050);
    }

    std::unique_ptr<OpenAlAudioDevice> device;
};
}  // namespace

TEST_F(OpenAlAudioDeviceTest, PlaysStopsAndFreesItsSource) {
    auto clip = Tone(0.2f);
    VoiceId v = device->CreateVoice();
    ASSERT_TRUE(v.IsSet());
    device->SetClip(v, clip);
    device->SetVolume(v, 0.5f);
    device->SetPitch(v, 1.5f);
    device->Play(v);
    EXPECT_TRUE(device->IsPlaying(v));
    EXPECT_EQ(device->Volume(v), 0.5f);
    EXPECT_EQ(device->Pitch(v), 1.5f);
    device->Stop(v);
    EXPECT_FALSE(device->IsPlaying(v));
    device->DestroyVoice(v);
    EXPECT_EQ(device->LiveVoiceCount(), 0);
    // Compared with the total instead of a fixed number: what matters is that no source stays out
    // of the pool once its voice is gone.
    EXPECT_EQ(device->PooledSourceCount(), device->SourceCount());
    EXPECT_FALSE(device->IsPlaying(v));
}

TEST_F(OpenAlAudioDeviceTest, ClipPlaysToItsEnd) {
    VoiceId v = device->CreateVoice();
    // The voice gets the only reference to this clip, so the device must keep it alive while it
    // plays.
    device->SetClip(v, Tone(0.05f));
    device->Play(v);
    // Real playback: only that it ends is checked, with a generous bound so a busy machine passes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // IsPlaying alone must notice the end, because no Update is called while waiting.
    while (device->IsPlaying(v) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(device->IsPlaying(v));
}

// A clip not made yet is made at the second Update or a later one, not in the call that
// plays it nor in the first frame; meanwhile its voice counts as playing, and a Stop or a
// new clip calls its start off.
TEST_F(OpenAlAudioDeviceTest, DeferredClipIsMadeAtALaterUpdateAndThenStarts) {
    int made = 0;
    // The length is worked out up front and handed over as a number, so the clip can state it
    // before any samples exist. The counter shows when the samples are really made.
    auto deferred = [&made](float seconds) {
        const int n = static_cast<int>(seconds * 22050);
        return AudioClip::CreateDeferred("later", n, 22050, [&made, n] {
            ++made;
            return std::vector<float>(static_cast<size_t>(n), 0.1f);
        });
    };
    auto clip = deferred(2.0f);
    // Prepare may only note the clip down: the counter is still 0 after both this and Play.
    device->Prepare(clip);
    VoiceId v = device->CreateVoice();
    device->SetClip(v, clip);
    device->Play(v);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(device->IsPlaying(v));
    device->Update(1.0 / 60);  // the first frame
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(device->IsPlaying(v));
    device->Update(1.0 / 60);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(device->BufferCount(), 1);
    EXPECT_TRUE(device->IsPlaying(v));  // now on the source

    // The first frame is over by now, so a single Update is enough to make this clip.
    auto stopped = deferred(1.0f);
    VoiceId w = device->CreateVoice();
    device->SetClip(w, stopped);
    device->Play(w);
    // Stop has to cancel the start that is waiting for the samples, or the sound would begin at
    // the next Update.
    device->Stop(w);
    EXPECT_FALSE(device->IsPlaying(w));
    device->Update(1.0 / 60);
    EXPECT_EQ(made, 2);  // made, since the voice holds it, but not started
    EXPECT_FALSE(device->IsPlaying(w));
}

TEST_F(OpenAlAudioDeviceTest, ReusesSourcesAndUploadsEachClipOnce) {
    auto a = Tone(0.1f), b = Tone(0.1f);
    for (int round = 0; round < 100; ++round) {
        VoiceId x = device->CreateVoice(), y = device->CreateVoice();
        device->SetClip(x, a);
        // Even rounds play two clips and odd rounds play the same clip on both voices, so a shared
        // buffer is covered too.
        device->SetClip(y, round % 2 ? a : b);
        device->Play(x);
        device->Play(y);
        device->DestroyVoice(x);
        device->DestroyVoice(y);
    }
    // Two voices at most are alive at once and there are two clips, so 200 plays need two sources
    // and two buffers.
    EXPECT_EQ(device->SourceCount(), 2);
    EXPECT_EQ(device->BufferCount(), 2);
}

TEST_F(OpenAlAudioDeviceTest, DropsTheBufferOfAClipThatIsGone) {
    auto a = Tone(0.1f);
    VoiceId v = device->CreateVoice();
    device->SetClip(v, a);
    device->Play(v);
    device->DestroyVoice(v);
    // The voice is destroyed first, as it would otherwise keep the clip alive past this reset.
    a.reset();
    // Each clip dies at the end of its statement. All six are gone by the check, yet one buffer
    // remains: it belongs to the last clip, and no further Prepare has come to clear it away.
    for (int i = 0; i < 5; ++i) device->Prepare(Tone(0.1f));
    EXPECT_EQ(device->BufferCount(), 1);
}

TEST_F(OpenAlAudioDeviceTest, SuspendHoldsAndResumeContinues) {
    auto clip = Tone(0.5f);
    VoiceId looping = device->CreateVoice();
    device->SetClip(looping, clip);
    // Looping rules out that the voice ends by itself between the checks.
    device->SetLoop(looping, true);
    device->Play(looping);
    device->Suspend();
    EXPECT_TRUE(device->IsSuspended());
    EXPECT_TRUE(device->IsPlaying(looping));

    VoiceId later = device->CreateVoice();
    device->SetClip(later, clip);
    // Started under suspension, the voice counts as playing at once and must still be playing
    // after Resume.
    device->Play(later);
    EXPECT_TRUE(device->IsPlaying(later));
    VoiceId stopped = device->CreateVoice();
    device->SetClip(stopped, clip);
    device->Play(stopped);
    // Stopping a voice during the suspension must also call off its start, so that Resume does not
    // bring it back.
    device->Stop(stopped);

    device->Resume();
    EXPECT_TRUE(device->IsPlaying(looping));
    EXPECT_TRUE(device->IsPlaying(later));
    EXPECT_FALSE(device->IsPlaying(stopped));
}

TEST_F(OpenAlAudioDeviceTest, EmptyClipAndStaleHandleStaySilent) {
    VoiceId v = device->CreateVoice();
    device->SetClip(v, AudioClip::Create("empty", {}, 22050));
    device->Play(v);
    EXPECT_FALSE(device->IsPlaying(v));
    device->DestroyVoice(v);
    // The handle is stale from here on. Setting a clip and playing must do nothing, and the clip
    // reads as null.
    device->SetClip(v, Tone(0.1f));
    device->Play(v);
    EXPECT_FALSE(device->IsPlaying(v));
    EXPECT_EQ(device->Clip(v), nullptr);
}

TEST_F(OpenAlAudioDeviceTest, FactoryFallsBackToSilenceWithOneWarning) {
    LogCapture log;
    // This fixture's device is open, so a second real one cannot be had.
    auto fallback = CreateAudioDevice(true);
    ASSERT_NE(fallback, nullptr);
    // The factory never leaves the caller without a device here: failure shows only in IsAudible
    // and the one warning.
    EXPECT_FALSE(fallback->IsAudible());
    EXPECT_TRUE(log.Contains("No sound device; playing silently."));
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1);

    log.Clear();
    // Asking for silence is a choice and not a failure, so nothing may be logged.
    auto silent = CreateAudioDevice(false);
    EXPECT_FALSE(silent->IsAudible());
    EXPECT_TRUE(log.Lines().empty());

    // The fixture's device has to be closed first, or the factory would fall back to silence
    // again.
    device.reset();
    auto real = CreateAudioDevice(true);
    EXPECT_TRUE(real->IsAudible());
}
#endif
