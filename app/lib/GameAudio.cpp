#include "GameAudio.h"

#include "app/lib/GameSounds.h"
#include "platform/audio/AudioClips.h"

namespace GameAudio {
void RegisterGameSounds() {
    for (auto& [name, clip] : GameSounds::SynthesizeAll()) AudioClips::Register(name, clip);
}
}  // namespace GameAudio
