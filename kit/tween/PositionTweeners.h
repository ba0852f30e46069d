#pragma once
// The seven position tweeners: world or local position, to a fixed point, to another object,
// between two objects, and between two objects seen through a camera (screen space). All
// share the kind TransformPosition, so a world and a local tween of one transform take over
// from each other. A step whose target, or an object it reads, is gone does nothing.
#include "kit/tween/ZestTweener.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class Transform;
class Camera;

namespace Zestworks {

// t's world position from where it was at construction to b.
class TransformPositionToVector3 final : public ZestTweener {
public:
    TransformPositionToVector3(Transform* t, Vector3 b);
    const Ref<Transform> t;
    const Vector3 a;
    const Vector3 b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

// t's local position from where it was at construction to b.
class TransformLocalPositionToVector3 final : public ZestTweener {
public:
    TransformLocalPositionToVector3(Transform* t, Vector3 b);
    const Ref<Transform> t;
    const Vector3 a;
    const Vector3 b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

// t's world position from where it was at construction to b's world position at each step.
class TransformPositionToTransformPosition final : public ZestTweener {
public:
    TransformPositionToTransformPosition(Transform* t, Transform* b);
    const Ref<Transform> t;
    const Vector3 a;
    const Ref<Transform> b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

// t's local position from where it was at construction to b's local position at each step.
class TransformLocalPositionToTransformLocalPosition final : public ZestTweener {
public:
    TransformLocalPositionToTransformLocalPosition(Transform* t, Transform* b);
    const Ref<Transform> t;
    const Vector3 a;
    const Ref<Transform> b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

// Puts t on a's world position at construction; each step between a's and b's positions now.
class TransformPositionFromTransformPositionToTransformPosition final : public ZestTweener {
public:
    TransformPositionFromTransformPositionToTransformPosition(Transform* t, Transform* a, Transform* b);
    const Ref<Transform> t;
    const Ref<Transform> a;
    const Ref<Transform> b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

// Sets t's local position to a's at construction; each step between a's and b's local
// positions now (each relative to its own parent).
class TransformLocalPositionFromTransformLocalPositionToTransformLocalPosition final : public ZestTweener {
public:
    TransformLocalPositionFromTransformLocalPositionToTransformLocalPosition(Transform* t, Transform* a, Transform* b);
    const Ref<Transform> t;
    const Ref<Transform> a;
    const Ref<Transform> b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

// For a target laid out in screen coordinates (a screen-space overlay object, whose world
// position is its screen position): both ends go through cam's world-to-screen conversion
// at every step (x, y in pixels, z the depth in front of the camera), so t follows a, b and
// the camera. Puts t on a's screen point at construction.
class TransformPositionFromTransformPositionToTransformPositionInScreenSpace final : public ZestTweener {
public:
    TransformPositionFromTransformPositionToTransformPositionInScreenSpace(Transform* t, Transform* a, Transform* b,
                                                                           Camera* cam);
    const Ref<Transform> t;
    const Ref<Transform> a;
    const Ref<Transform> b;
    const Ref<Camera> cam;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

}  // namespace Zestworks
