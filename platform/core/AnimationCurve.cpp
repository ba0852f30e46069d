#include "AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    _keys = std::move(keys);
    std::stable_sort(_keys.begin(), _keys.end(), EarlierKey);
}

void AnimationCurve::AddKey(const Keyframe& key) {
    _keys.insert(std::upper_bound(_keys.begin(), _keys.end(), key, EarlierKey), key);
}

float AnimationCurve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    const Keyframe& first = _keys.front();
    const Keyframe& last = _keys.back();
    // Written so that a NaN time reads the first key rather than walking off the keys.
    if (!(t > first.time)) return first.value;
    if (t >= last.time) return last.value;

    // first.time < t < last.time, so k0.time <= t < k1.time and the interval is positive.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    float dt = k1.time - k0.time;
    float s = (t - k0.time) / dt;
    float rise = k1.value - k0.value;
    // The Hermite form rewritten as the chord plus the tangents' departures from it, so a
    // curve whose tangents are the chord's slope (a linear curve) is exactly linear.
    float s2 = s * s;
    float s3 = s2 * s;
    float h10 = s3 - 2.0f * s2 + s;
    float h11 = s3 - s2;
    return k0.value + s * rise + h10 * (k0.outTangent * dt - rise) + h11 * (k1.inTangent * dt - rise);
}
