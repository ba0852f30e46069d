#include "GameAudio.h"

#include "app/lib/GameSounds.h"
#include "platform/audio/AudioClips.h"

namespace GameAudio {
void RegisterGameSounds() {
    // Described once per process, each sound made on its first play with sound on (never on
    // the silent device); registering again (after the registry was cleared) is cheap.
    static const GameSoundBank bank = GameSounds::DescribeAll();
    for (auto& [name, clip] : bank) AudioClips::Register(name, clip);
}
}  // namespace GameAudio
