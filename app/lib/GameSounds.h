#pragma once
// The game's sounds, made in code at start-up rather than shipped as files: button clicks,
// crashes, swings, seating pops, the shrink-away, the result panels' jingle, sting and pops,
// the currency sounds and the looping soundtrack. The same samples every run.
//
// Effect names end in a variant number ("buttonPress_1", "buttonPress_2", "hit_1", ...);
// the soundtrack is "music_main" and loops seamlessly.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

using GameSoundBank = std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>;

namespace GameSounds {
inline constexpr int EffectSampleRate = 44100;
// Lower for the long soundtrack: soft pads and plucks need no more, and it halves its memory.
inline constexpr int MusicSampleRate = 22050;

GameSoundBank SynthesizeAll();
}  // namespace GameSounds
