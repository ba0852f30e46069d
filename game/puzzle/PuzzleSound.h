#pragma once
// The puzzle's named sounds, each played from the audio library through the audio player.
// Before the player is set up (a bare test scene) they are silent.
namespace PuzzleSound {
void Rotate();    // a swing starts
void Plug();      // a tip pipe seats in its socket
void Hit();       // a swing crashes
void TurnBack();  // the struck part starts turning back
void Destroy();   // a solved root starts leaving play
}  // namespace PuzzleSound
