/*
 * Supplies the clip, volume and pitch for one play of a sound description. Clip and volume are
 * independent random draws that leave the asset unchanged. With two or more pitch steps, Get_Pitch
 * advances state kept in the asset, so call it once per play.
 */
#include "ZestSoundClip.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace ZestWorks {

RS_REGISTER_ASSET(ZestSoundClip, Asset)

void ZestSoundClip::Reflect(TypeBuilder<ZestSoundClip>& t) {
    t.Field("clips", &ZestSoundClip::clips)
        .Field("minPitch", &ZestSoundClip::minPitch)
        .Field("maxPitch", &ZestSoundClip::maxPitch)
        .Field("minVolume", &ZestSoundClip::minVolume)
        .Field("maxVolume", &ZestSoundClip::maxVolume)
        .Field("cooldown", &ZestSoundClip::cooldown)
        .Field("incrementalPitchSteps", &ZestSoundClip::incrementalPitchSteps)
        .Field("incrementalPitchCountdown", &ZestSoundClip::incrementalPitchCountdown);
}

std::shared_ptr<AudioClip> ZestSoundClip::Get_Clip() const {
    if (clips.empty()) return nullptr;
    return clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))].Get();
}

float ZestSoundClip::Get_Vol() const { return Random::Range(minVolume, maxVolume); }

float ZestSoundClip::Get_Pitch() {
    if (incrementalPitchSteps < 2) return Random::Range(minPitch, maxPitch);
    const int32_t n = incrementalPitchSteps;
    const double now = Time::GameTime();
    const double elapsed = now - _lastPlaytime;
    // Stored before either return, so the countdown runs from the previous play, not from the
    // start of the climb.
    _lastPlaytime = now;
    // The clock's tolerance: a pause of exactly the countdown, in any frame rate, restarts.
    if (elapsed >= static_cast<double>(incrementalPitchCountdown) - Time::kEpsilon) {
        playCount = 0;
        return minPitch;
    }
    const float step = (maxPitch - minPitch) / static_cast<float>(n);
    // Capped at n, which holds maxPitch: from 1 to 2 in 4 steps, quick repeats give 1.25, 1.5,
    // 1.75, 2, 2.
    playCount = std::min(playCount + 1, n);
    return minPitch + step * static_cast<float>(playCount);
}

}  // namespace ZestWorks
