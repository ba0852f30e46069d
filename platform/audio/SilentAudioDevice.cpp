/*
 * Simulates playback without output: each voice holds its settings and a position in seconds, and
 * Advance moves the playing ones on until they end or wrap. Only sample counts and rates are read,
 * so a deferred clip never has its samples made here. Operations look the handle up first and fall
 * back to defaults when it is gone.
 */
#include "SilentAudioDevice.h"

#include <cmath>
#include <utility>

namespace {
// Clip() returns a reference, so a missing voice needs a null pointer that outlives the call.
const std::shared_ptr<AudioClip> kNoClip;
// The frame clock's tolerance: a clip of 0.1 s ends after six frames of 1/60 s.
constexpr double kEndTolerance = 1e-6;
}  // namespace

VoiceId SilentAudioDevice::CreateVoice() { return _voices.Create(); }
void SilentAudioDevice::DestroyVoice(VoiceId voice) { _voices.Destroy(voice); }
bool SilentAudioDevice::IsAlive(VoiceId voice) const { return _voices.Find(voice) != nullptr; }
int SilentAudioDevice::LiveVoiceCount() const { return _voices.LiveCount(); }

void SilentAudioDevice::SetClip(VoiceId voice, std::shared_ptr<AudioClip> clip) {
    if (Voice* v = _voices.Find(voice)) {
        v->clip = std::move(clip);
        // Stops even when the same clip is set again.
        v->playing = false;
        v->position = 0;
    }
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = _voices.Find(voice)) v->volume = ClampVolume(volume);
}

void SilentAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = _voices.Find(voice)) v->pitch = ClampPitch(pitch);
}

void SilentAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = _voices.Find(voice)) v->loop = loop;
}

void SilentAudioDevice::Play(VoiceId voice) {
    Voice* v = _voices.Find(voice);
    if (!v) return;
    v->position = 0;
    // A playing voice therefore has a clip with at least one sample, which Advance relies on when
    // it reads the clip and divides by its length.
    v->playing = v->clip && v->clip->SampleCount() > 0;
}

void SilentAudioDevice::Stop(VoiceId voice) {
    if (Voice* v = _voices.Find(voice)) {
        v->playing = false;
        v->position = 0;
    }
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = _voices.Find(voice);
    return v && v->playing;
}

const std::shared_ptr<AudioClip>& SilentAudioDevice::Clip(VoiceId voice) const {
    const Voice* v = _voices.Find(voice);
    return v ? v->clip : kNoClip;
}

float SilentAudioDevice::Volume(VoiceId voice) const {
    const Voice* v = _voices.Find(voice);
    return v ? v->volume : 1.0f;
}

float SilentAudioDevice::Pitch(VoiceId voice) const {
    const Voice* v = _voices.Find(voice);
    return v ? v->pitch : 1.0f;
}

bool SilentAudioDevice::Loop(VoiceId voice) const {
    const Voice* v = _voices.Find(voice);
    return v && v->loop;
}

double SilentAudioDevice::PlaybackPosition(VoiceId voice) const {
    const Voice* v = _voices.Find(voice);
    return v && v->playing ? v->position : 0.0;
}

void SilentAudioDevice::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (_suspended || !(seconds > 0)) return;
    _voices.ForEachLive([seconds](Voice& v) {
        if (!v.playing) return;
        const double length = static_cast<double>(v.clip->SampleCount()) / v.clip->SampleRate();
        // Pitch scales the step: 0.1 s at pitch 2 moves 0.2 s into the clip.
        v.position += seconds * v.pitch;
        if (v.position < length - kEndTolerance) return;
        if (v.loop) {
            // The overshoot is kept so that loops do not drift: in a 0.5 s clip, 0.65 becomes
            // 0.15. A step spanning several rounds folds the same way.
            v.position = std::fmod(v.position, length);
            // A position just short of the end passes through fmod unchanged, so it is set to the
            // start here.
            if (v.position >= length - kEndTolerance) v.position = 0;
        } else {
            v.playing = false;
            v.position = 0;
        }
    });
}
