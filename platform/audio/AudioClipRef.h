#pragma once
// A clip field of a component or data asset. Data files hold the name of a registered clip
// (AudioClips), as {"name": "hit_1"}; code may hand it the clip itself. The clip is looked
// up on first use and kept, and copies keep it too.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"  // RS_STRUCT

struct AudioClipRef {
    RS_STRUCT(AudioClipRef)
    std::string name;

    AudioClipRef() = default;
    AudioClipRef(std::shared_ptr<AudioClip> clip);  // implicit: code assigns clips directly
    explicit AudioClipRef(std::string clipName) : name(std::move(clipName)) {}

    // Null when unset, or when no clip is registered under name (reported once, as an error).
    const std::shared_ptr<AudioClip>& Get() const;
    explicit operator bool() const { return Get() != nullptr; }

    static void Reflect(TypeBuilder<AudioClipRef>& t) { t.Field("name", &AudioClipRef::name); }

private:
    mutable std::shared_ptr<AudioClip> _clip;
    mutable bool _missingReported = false;
};
