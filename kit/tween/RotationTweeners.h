#pragma once
// The two world-rotation tweeners: to a fixed rotation, or to another object's rotation at
// each step. Spherical interpolation along the shorter arc, the eased progress not clamped.
#include "kit/tween/ZestTweener.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"

class Transform;

namespace Zestworks {

class TransformRotationToQuaternion final : public ZestTweener {
public:
    TransformRotationToQuaternion(Transform* t, Quaternion b);
    const Ref<Transform> t;
    const Quaternion a;
    const Quaternion b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

class TransformRotationToTransformRotation final : public ZestTweener {
public:
    TransformRotationToTransformRotation(Transform* t, Transform* b);
    const Ref<Transform> t;
    const Quaternion a;
    const Ref<Transform> b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

}  // namespace Zestworks
