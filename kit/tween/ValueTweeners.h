#pragma once
// The five callback tweeners: they animate no object but hand a value to a value callback
// at every step (float, Vector2, Vector3, Quaternion, or the bare eased progress). Each
// takes its own id at construction, so no two of them share a key.
#include "kit/tween/ZestTweener.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Zestworks {

class FloatTween final : public ZestTweener {
public:
    FloatTween(ValueCallback<float> t, float a, float b);
    // The values first: with the base's step fields they keep a step's reads close together.
    const float a;
    const float b;
    const ValueCallback<float> t;
    TweenKey GetTweenId() const override;
    bool DescribeFloatStep(FloatStep& out) const override;

private:
    void Apply(float alpha, float e) override;
};

class Vector2Tween final : public ZestTweener {
public:
    Vector2Tween(ValueCallback<Vector2> t, Vector2 a, Vector2 b);
    // The values first: with the base's step fields they keep a step's reads close together.
    const Vector2 a;
    const Vector2 b;
    const ValueCallback<Vector2> t;
    TweenKey GetTweenId() const override;

private:
    void Apply(float alpha, float e) override;
};

class Vector3Tween final : public ZestTweener {
public:
    Vector3Tween(ValueCallback<Vector3> t, Vector3 a, Vector3 b);
    // The values first: with the base's step fields they keep a step's reads close together.
    const Vector3 a;
    const Vector3 b;
    const ValueCallback<Vector3> t;
    TweenKey GetTweenId() const override;

private:
    void Apply(float alpha, float e) override;
};

class QuaternionTween final : public ZestTweener {
public:
    QuaternionTween(ValueCallback<Quaternion> t, Quaternion a, Quaternion b);
    // The values first: with the base's step fields they keep a step's reads close together.
    const Quaternion a;
    const Quaternion b;
    const ValueCallback<Quaternion> t;
    TweenKey GetTweenId() const override;

private:
    void Apply(float alpha, float e) override;
};

// Hands the eased progress itself to t. Made without a callback it is a pure timer whose
// `callback` fires at callbackAlpha.
class AlphaTween final : public ZestTweener {
public:
    explicit AlphaTween(ValueCallback<float> t);
    const ValueCallback<float> t;
    TweenKey GetTweenId() const override;
    bool DescribeFloatStep(FloatStep& out) const override;

private:
    void Apply(float alpha, float e) override;
};

}  // namespace Zestworks
