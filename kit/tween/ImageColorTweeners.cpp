/*
 * Blends an interface image's colour from the one it had at construction towards a fixed colour or
 * another image's current colour. The start is stored once and each step blends from it, whatever
 * the image shows by then. If an image the step needs is gone, nothing is written and CallbackRule
 * isn't reached.
 */
#include "kit/tween/ImageColorTweeners.h"

#include "platform/ui/Image.h"

namespace Zestworks {

namespace {
Color ColorOf(Image* i) { return i && i->IsAlive() ? i->color : Color{}; }
}  // namespace

ImageColorToColor::ImageColorToColor(Image* t_, Color b_)
    : t(t_), a(ColorOf(t_)), b(b_), _key(KeyOf(RefType::ImageColor, t_)) {
    Require(t_, "ImageColorToColor", "a target image");
}

void ImageColorToColor::Apply(float alpha, float e) {
    Image* target = t.Get();
    if (!target) return;
    // Unclamped, so an easing that runs past 1 carries the colour beyond b before it settles.
    target->color = Color::LerpUnclamped(a, b, e);
    CallbackRule(alpha);
}

ImageColorToImageColor::ImageColorToImageColor(Image* t_, Image* b_)
    : t(t_), a(ColorOf(t_)), b(b_), _key(KeyOf(RefType::ImageColor, t_)) {
    Require(t_, "ImageColorToImageColor", "a target image");
    Require(b_, "ImageColorToImageColor", "an image to match");
}

void ImageColorToImageColor::Apply(float alpha, float e) {
    Image* target = t.Get();
    Image* to = b.Get();
    if (!target || !to) return;
    target->color = Color::LerpUnclamped(a, to->color, e);
    CallbackRule(alpha);
}

}  // namespace Zestworks
