#include "AudioClipRef.h"

#include "platform/audio/AudioClips.h"
#include "platform/core/Log.h"

RS_REGISTER_STRUCT(AudioClipRef)

AudioClipRef::AudioClipRef(std::shared_ptr<AudioClip> clip) : _clip(std::move(clip)) {
    if (_clip) name = _clip->Name();
}

const std::shared_ptr<AudioClip>& AudioClipRef::Get() const {
    // A clip that no longer matches the name (the name was edited) is looked up again.
    if (_clip && _clip->Name() == name) return _clip;
    _clip.reset();
    if (name.empty()) return _clip;
    _clip = AudioClips::Find(name);
    if (!_clip && !_missingReported) {
        _missingReported = true;
        Log::Error("Audio clip \"" + name + "\" is not registered.");
    }
    return _clip;
}
