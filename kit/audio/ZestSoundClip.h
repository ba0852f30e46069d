#pragma once
// A sound description: interchangeable clip variants, random volume and pitch ranges, a
// repeat limit (cooldown, applied by ZestAudio) and an optional rising pitch for quick
// repeats. A shared data asset: its rising-pitch state lives in the asset for the whole run.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/core/Asset.h"

namespace ZestWorks {

class ZestSoundClip final : public Asset {
    RS_ASSET(ZestSoundClip)
public:
    std::vector<AudioClipRef> clips;  // at least one; one is picked at random per play
    float minPitch = 1;
    float maxPitch = 1;
    float minVolume = 1;
    float maxVolume = 1;
    float cooldown = 0.01f;              // seconds of game time between permitted plays; <= 0: no limit
    int32_t incrementalPitchSteps = 0;   // 2 or more: rising pitch from minPitch to maxPitch
    float incrementalPitchCountdown = 0; // a play sooner than this after the last one climbs a step

    // A random variant; null when there is none.
    std::shared_ptr<AudioClip> Get_Clip() const;
    // Random in [minVolume, maxVolume].
    float Get_Vol() const;
    // The pitch for this play: random in [minPitch, maxPitch], or the next step of the
    // rising pitch (which it advances).
    float Get_Pitch();

    double LastPlaytime() const { return _lastPlaytime; }
    int32_t PlayCount() const { return playCount; }

    static void Reflect(TypeBuilder<ZestSoundClip>& t);

private:
    double _lastPlaytime = 0;  // game clock of the last play through the rising pitch
    int32_t playCount = 0;     // current step, 0..incrementalPitchSteps
};

}  // namespace ZestWorks
