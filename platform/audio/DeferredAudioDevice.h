#pragma once
// A sound device that opens a few frames late, so that opening it (tens of milliseconds
// with some back ends) does not hold the first frame back. Until then a silent device
// plays, keeping every voice's state and clock. At the Update that opens the real device
// every live voice moves to it with its clip, volume, pitch and loop flag, under the same
// handle; a voice still playing there starts again from the beginning (a frame or two
// late), one that has ended or was stopped stays silent. A voice the real device has no
// room for is gone, as when any device runs out. When the real device does not open, the
// silent one plays on.
#include <functional>
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceTable.h"

class DeferredAudioDevice final : public AudioDevice {
public:
    using Opener = std::function<std::unique_ptr<AudioDevice>()>;

    // Opens at the `openAtUpdate`-th Update (the 2nd: the frame after the first one).
    explicit DeferredAudioDevice(Opener open, int openAtUpdate = 2);
    ~DeferredAudioDevice() override;

    // Whether the real device has been opened (it may still have failed to).
    bool Opened() const { return !_open; }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    bool IsAlive(VoiceId voice) const override;
    int LiveVoiceCount() const override;

    void SetClip(VoiceId voice, std::shared_ptr<AudioClip> clip) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

    const std::shared_ptr<AudioClip>& Clip(VoiceId voice) const override;
    float Volume(VoiceId voice) const override;
    float Pitch(VoiceId voice) const override;
    bool Loop(VoiceId voice) const override;

    // Kept for the real device too, so its first voices take no heap either.
    void ReserveVoices(int count) override;
    void Prepare(const std::shared_ptr<AudioClip>& clip) override;
    void Update(double unscaledDeltaTime) override;
    void Suspend() override;
    void Resume() override;
    bool IsSuspended() const override;
    bool IsAudible() const override;

private:
    // The device's own voice behind one of ours.
    struct Voice {
        VoiceId inner;
    };

    VoiceId Inner(VoiceId voice) const;
    void OpenNow();

    std::unique_ptr<AudioDevice> _device;  // silent until the real one opens
    Opener _open;
    int _openAt;
    int _updates = 0;
    int _reserved = 0;
    VoiceTable<Voice> _voices;
};
