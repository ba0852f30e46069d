#pragma once
// The two canvas-group alpha tweeners: to a fixed alpha, or to another group's alpha at
// each step. No shortcut makes the second; it is reached through its constructor.
#include "kit/tween/ZestTweener.h"
#include "platform/core/Ref.h"

class CanvasGroup;

namespace Zestworks {

class CanvasGroupAlphaToFloat final : public ZestTweener {
public:
    CanvasGroupAlphaToFloat(CanvasGroup* t, float b);
    const Ref<CanvasGroup> t;
    const float a;
    const float b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

class CanvasGroupAlphaToCanvasGroupAlpha final : public ZestTweener {
public:
    CanvasGroupAlphaToCanvasGroupAlpha(CanvasGroup* t, CanvasGroup* b);
    const Ref<CanvasGroup> t;
    const float a;
    const Ref<CanvasGroup> b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

}  // namespace Zestworks
