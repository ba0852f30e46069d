#include "AudioSystem.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Time.h"

namespace {
// Set once the state below is gone: sources freed after it (a scene outliving main) must
// not reach a destroyed device.
bool g_shutDown = false;

struct State {
    std::unique_ptr<AudioDevice> device;
    uint32_t generation = 1;
    ~State() { g_shutDown = true; }
};

State& S() {
    static State s;
    return s;
}
}  // namespace

namespace AudioSystem {
void SetDevice(std::unique_ptr<AudioDevice> device) {
    State& s = S();
    s.device = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
    s.generation = s.generation == UINT32_MAX ? 1 : s.generation + 1;
    AudioClips::PrepareAll(*s.device);
}

AudioDevice& Device() {
    State& s = S();
    if (!s.device) s.device = std::make_unique<SilentAudioDevice>();
    return *s.device;
}

uint32_t DeviceGeneration() { return S().generation; }

void ReleaseVoice(VoiceId voice, uint32_t deviceGeneration) {
    if (g_shutDown || !voice.IsSet()) return;
    State& s = S();
    if (s.device && deviceGeneration == s.generation) s.device->DestroyVoice(voice);
}

void Advance() {
    State& s = S();
    if (s.device) s.device->Update(Time::UnscaledDeltaTime());
}
}  // namespace AudioSystem
