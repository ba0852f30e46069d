#pragma once
// The back end without sound: it keeps every voice's state and plays each clip on a clock
// of its own, moved only by Advance (or Update), so that a run is the same every time.
// A voice at pitch p plays a clip of length L for L / p seconds.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceTable.h"

class SilentAudioDevice final : public AudioDevice {
public:
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void ReserveVoices(int count) override { _voices.Reserve(static_cast<size_t>(count)); }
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

    void Update(double unscaledDeltaTime) override { Advance(unscaledDeltaTime); }
    void Suspend() override { _suspended = true; }
    void Resume() override { _suspended = false; }
    bool IsSuspended() const override { return _suspended; }
    bool IsAudible() const override { return false; }

    // Moves every playing voice on by this many seconds (nothing while suspended).
    void Advance(double seconds);
    // Seconds into the clip, for a playing voice; 0 otherwise.
    double PlaybackPosition(VoiceId voice) const;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool playing = false;
        double position = 0;  // seconds into the clip
    };

    VoiceTable<Voice> _voices;
    bool _suspended = false;
};
