#pragma once
// The two interface-image colour tweeners: to a fixed colour, or to another image's colour
// at each step; r, g, b and a alike.
#include "kit/tween/ZestTweener.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"

class Image;

namespace Zestworks {

class ImageColorToColor final : public ZestTweener {
public:
    ImageColorToColor(Image* t, Color b);
    const Ref<Image> t;
    const Color a;
    const Color b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

class ImageColorToImageColor final : public ZestTweener {
public:
    ImageColorToImageColor(Image* t, Image* b);
    const Ref<Image> t;
    const Color a;
    const Ref<Image> b;
    TweenKey GetTweenId() const override { return _key; }

private:
    void Apply(float alpha, float e) override;
    TweenKey _key;
};

}  // namespace Zestworks
