#pragma once
// The one sound device of the process, shared by every audio source. Until a program
// installs one, a silent device plays. The device is the process's one output, so it
// outlives scenes; the current scene's engine advances it once per frame, by the unscaled
// frame time, at the start of the frame.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace AudioSystem {
// Replaces the device; null installs a fresh silent one. Voices of the old device are gone:
// sources that played on it start over on a new voice at their next Play. Registered clips
// are handed to the new device.
void SetDevice(std::unique_ptr<AudioDevice> device);
AudioDevice& Device();
// Changes with every SetDevice, so a voice of an earlier device is told apart.
uint32_t DeviceGeneration();
// Frees a voice if it still belongs to the current device (also safe during shutdown).
void ReleaseVoice(VoiceId voice, uint32_t deviceGeneration);
// Plays the device on by the frame's unscaled time (the engine's input phase).
void Advance();
}  // namespace AudioSystem
