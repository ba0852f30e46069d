#pragma once
// The two local-scale tweeners: to a fixed scale, or to another object's local scale at
// each step.
#include "kit/tween/ZestTweener.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class Transform;

namespace Zestworks {

class TransformLocalScaleToVector3 final : public ZestTweener {
public:
    TransformLocalScaleToVector3(Transform* t, Vector3 b);
    const Ref<Transform> t;
    const Vector3 a;
    const Vector3 b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

class TransformLocalScaleToTransformLocalScale final : public ZestTweener {
public:
    TransformLocalScaleToTransformLocalScale(Transform* t, Transform* b);
    const Ref<Transform> t;
    const Vector3 a;
    const Ref<Transform> b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

}  // namespace Zestworks
