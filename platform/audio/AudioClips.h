#pragma once
// Clips by name, so that data files can name the sounds the program made at start-up.
// One registry for the whole process.
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

class AudioDevice;

namespace AudioClips {
// Replaces a clip registered under the same name; a null clip removes the name. The clip
// is handed to the current device ahead of its first play.
void Register(std::string name, std::shared_ptr<AudioClip> clip);
// Null when nothing is registered under the name.
std::shared_ptr<AudioClip> Find(std::string_view name);
size_t Count();
void Clear();
// Hands every registered clip to a device ahead of its first play (a new device).
void PrepareAll(AudioDevice& device);
}  // namespace AudioClips
