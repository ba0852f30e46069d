#include "GameAudio.h"

#include "app/lib/GameSounds.h"
#include "platform/audio/AudioClips.h"

namespace GameAudio {
void RegisterGameSounds() {
    // Synthesised once per process; registering again (after the registry was cleared) is cheap.
    static const GameSoundBank bank = GameSounds::SynthesizeAll();
    for (auto& [name, clip] : bank) AudioClips::Register(name, clip);
}
}  // namespace GameAudio
