#pragma once
// A float function of time defined by keys: cubic Hermite between neighbouring keys,
// held at the end keys' values outside them.
#include <vector>

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // The straight line from (t0, v0) to (t1, v1); both tangents are its slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    // No keys: 0. One key: its value everywhere. An infinite tangent on either side of a
    // segment holds the left key's value across it (a stepped segment).
    float Evaluate(float t) const;

    // Keys are kept in time order; keys with equal times keep the order they were given in.
    void SetKeys(std::vector<Keyframe> keys);
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }

private:
    std::vector<Keyframe> _keys;
};
