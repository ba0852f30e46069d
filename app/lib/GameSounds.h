#pragma once
// The game's sounds, made in code rather than shipped as files: button clicks,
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

// Every sound, made now.
GameSoundBank SynthesizeAll();
// Every sound as a deferred clip: its length now, its samples (the same as SynthesizeAll's)
// on their first use, which a silent run never comes to.
GameSoundBank DescribeAll();
}  // namespace GameSounds
