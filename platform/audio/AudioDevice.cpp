/*
 * Limits volume and pitch to their allowed ranges; a pitch of 0 becomes 0.01.
 */
#include "AudioDevice.h"

#include <algorithm>

float AudioDevice::ClampVolume(float v) {
    if (!(v > 0.0f)) return 0.0f;  // also NaN
    return std::min(v, 1.0f);
}

float AudioDevice::ClampPitch(float p) {
    if (!(p > MinPitch)) return MinPitch;  // also NaN
    return std::min(p, MaxPitch);
}
