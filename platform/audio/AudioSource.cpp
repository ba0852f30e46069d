/*
 * Ties a component's public fields to a voice on the current device. Play obtains a voice if there
 * is none, pushes the fields to it and starts it; LateUpdate pushes them again when they differ
 * from what was last applied. The voice is remembered together with the device generation.
 */
#include "AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

RS_REGISTER_COMPONENT(AudioSource, Component)

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("volume", &AudioSource::volume).Field("pitch", &AudioSource::pitch).Field("loop", &AudioSource::loop);
}

AudioSource::~AudioSource() { FreeVoice(); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { FreeVoice(); }

// The generation is compared before the device is asked, because a handle from an earlier device
// could match an unrelated voice on this one.
bool AudioSource::HasVoice() const {
    return _voice.IsSet() && _deviceGeneration == AudioSystem::DeviceGeneration() &&
           AudioSystem::Device().IsAlive(_voice);
}

bool AudioSource::EnsureVoice() {
    if (HasVoice()) return true;
    AudioDevice& device = AudioSystem::Device();
    _voice = device.CreateVoice();
    _deviceGeneration = AudioSystem::DeviceGeneration();
    _appliedClip = nullptr;
    return _voice.IsSet();  // unset: the device has no voice to spare, the sound is dropped
}

void AudioSource::Apply() {
    AudioDevice& device = AudioSystem::Device();
    // SetClip stops the voice, so it is skipped for an unchanged clip; otherwise a mere volume
    // change would cut the sound off.
    if (_appliedClip != clip.get() || device.Clip(_voice) != clip) {
        device.SetClip(_voice, clip);
        _appliedClip = clip.get();
    }
    device.SetVolume(_voice, volume);
    device.SetPitch(_voice, pitch);
    device.SetLoop(_voice, loop);
    // The raw values are kept, not the clamped ones: a volume of 3 then equals itself next frame
    // and is not pushed again.
    _appliedVolume = volume;
    _appliedPitch = pitch;
    _appliedLoop = loop;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source", this);
        return;
    }
    if (!EnsureVoice()) return;
    Apply();
    AudioSystem::Device().Play(_voice);
}

void AudioSource::Stop() {
    if (HasVoice()) AudioSystem::Device().Stop(_voice);
}

bool AudioSource::IsPlaying() const { return HasVoice() && AudioSystem::Device().IsPlaying(_voice); }

void AudioSource::LateUpdate() {
    if (!HasVoice()) return;
    if (_appliedClip != clip.get() || volume != _appliedVolume || pitch != _appliedPitch || loop != _appliedLoop)
        Apply();
}

void AudioSource::FreeVoice() {
    AudioSystem::ReleaseVoice(_voice, _deviceGeneration);
    // OnDestroy and the destructor both come here; the cleared handle makes the second call do
    // nothing.
    _voice = {};
}
