#pragma once
// The game's sounds as named clips: programs call this once at start-up, before loading the
// scene, so that the sound descriptions under assets/Audio can name their clips.
namespace GameAudio {
// Synthesises every game sound and registers it under its name ("hit_1", "music_main", ...).
void RegisterGameSounds();
}  // namespace GameAudio
