/*
 * Maps names to shared clips and passes each one to the sound device, at registration or when a
 * new device asks for them all.
 */
#include "AudioClips.h"

#include <functional>
#include <map>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"

namespace {
using Registry = std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>;

Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

namespace AudioClips {
void Register(std::string name, std::shared_ptr<AudioClip> clip) {
    if (!clip) {
        // Only the registry's reference goes; a source holding the clip keeps it alive.
        if (auto it = R().find(name); it != R().end()) R().erase(it);
        return;
    }
    // Must come before the move below, which leaves clip null.
    AudioSystem::Device().Prepare(clip);
    R()[std::move(name)] = std::move(clip);
}

std::shared_ptr<AudioClip> Find(std::string_view name) {
    auto it = R().find(name);
    return it == R().end() ? nullptr : it->second;
}

size_t Count() { return R().size(); }

void Clear() { R().clear(); }

void PrepareAll(AudioDevice& device) {
    for (auto& [name, clip] : R()) device.Prepare(clip);
}
}  // namespace AudioClips
