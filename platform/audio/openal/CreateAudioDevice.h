#pragma once
// Picks the sound back end: OpenAL when a real one is wanted and a device opens, otherwise
// the silent one. Never fails: a machine without sound plays silently.
#include <memory>

#include "platform/audio/AudioDevice.h"

std::unique_ptr<AudioDevice> CreateAudioDevice(bool wantReal);
