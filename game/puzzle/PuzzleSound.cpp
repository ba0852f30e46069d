/*
 * Plays each named sound through one helper, which takes a pointer to the AudioLibrary member that
 * holds the clip. The clip is looked up at each call, so a missing library or an unset clip just
 * means silence.
 */
#include "PuzzleSound.h"

#include "kit/audio/AudioLibrary.h"
#include "kit/audio/ZestAudio.h"

#include <memory>

namespace {
using ZestWorks::AudioLibrary;
using ZestWorks::ZestAudio;
using ZestWorks::ZestSoundClip;

void Play(std::shared_ptr<ZestSoundClip> AudioLibrary::*clip) {
    const auto& lib = ZestAudio::lib;
    if (lib && (*lib).*clip) ZestAudio::Play((*lib).*clip);
}
}  // namespace

namespace PuzzleSound {
void Rotate() { Play(&AudioLibrary::rotate); }
void Plug() { Play(&AudioLibrary::plug); }
void Hit() { Play(&AudioLibrary::hit); }
void TurnBack() { Play(&AudioLibrary::turnBack); }
void Destroy() { Play(&AudioLibrary::destroy); }
}  // namespace PuzzleSound
