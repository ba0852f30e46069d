#pragma once
// The sound back end: a set of voices, each playing one clip with a volume, a pitch and a
// loop flag. Voices are 2D (no spatial treatment). An operation through a handle whose voice
// is gone does nothing and reads defaults; that is a normal case, not misuse.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/VoiceId.h"

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Gives an unset handle when the back end has no voice to spare (the sound is dropped).
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Room for this many voices at once, so that creating them allocates nothing.
    virtual void ReserveVoices(int count) {}
    virtual bool IsAlive(VoiceId voice) const = 0;
    virtual int LiveVoiceCount() const = 0;

    // Changing the clip stops the voice. Null clears it.
    virtual void SetClip(VoiceId voice, std::shared_ptr<AudioClip> clip) = 0;
    // Volume is clamped to [0, 1], pitch to [MinPitch, MaxPitch].
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // Starts from the beginning, also when already playing. A voice without a clip, or with
    // an empty one, stays silent and does not count as playing.
    virtual void Play(VoiceId voice) = 0;
    // Stops and rewinds.
    virtual void Stop(VoiceId voice) = 0;
    // A voice paused by Suspend still counts as playing.
    virtual bool IsPlaying(VoiceId voice) const = 0;

    virtual const std::shared_ptr<AudioClip>& Clip(VoiceId voice) const = 0;
    virtual float Volume(VoiceId voice) const = 0;
    virtual float Pitch(VoiceId voice) const = 0;
    virtual bool Loop(VoiceId voice) const = 0;

    // Uploads a clip ahead of its first play, so that the first play costs nothing.
    virtual void Prepare(const std::shared_ptr<AudioClip>& clip) {}
    // Once per frame with the unscaled frame time.
    virtual void Update(double unscaledDeltaTime) {}

    // Pauses every voice (a hidden browser tab, an app sent to the background); Resume
    // continues them where they were. Voices started while suspended begin on Resume.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual bool IsSuspended() const = 0;

    // False for the silent back end.
    virtual bool IsAudible() const = 0;

    static constexpr float MinPitch = 0.01f;  // back ends refuse a pitch of 0 or below
    static constexpr float MaxPitch = 8.0f;
    static float ClampVolume(float v);
    static float ClampPitch(float p);
};
