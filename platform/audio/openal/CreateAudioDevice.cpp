/*
 * Tries OpenAL only when asked, logs a warning if it does not open, and falls back to
 * SilentAudioDevice, so the result is not null.
 */
#include "CreateAudioDevice.h"

#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/openal/OpenAlAudioDevice.h"
#include "platform/core/Log.h"

std::unique_ptr<AudioDevice> CreateAudioDevice(bool wantReal) {
    if (wantReal) {
        if (auto device = OpenAlAudioDevice::Open()) return device;
        Log::Warning("No sound device; playing silently.");
    }
    return std::make_unique<SilentAudioDevice>();
}
