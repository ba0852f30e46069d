#pragma once
// The game's sounds as named clips: programs call this once at start-up, before loading the
// scene, so that the sound descriptions under assets/Audio can name their clips.
namespace GameAudio {
// Registers every game sound under its name ("hit_1", "music_main", ...); each is made
// when it is first played.
void RegisterGameSounds();
}  // namespace GameAudio
