#include "kit/tween/CanvasGroupAlphaTweeners.h"

#include "platform/ui/CanvasGroup.h"

namespace Zestworks {

namespace {
float AlphaOf(CanvasGroup* g) { return g && g->IsAlive() ? g->alpha : 1.0f; }
}  // namespace

CanvasGroupAlphaToFloat::CanvasGroupAlphaToFloat(CanvasGroup* t_, float b_)
    : t(t_), a(AlphaOf(t_)), b(b_), _key(KeyOf(RefType::CanvasGroupAlpha, t_)) {
    Require(t_, "CanvasGroupAlphaToFloat", "a target canvas group");
}

void CanvasGroupAlphaToFloat::Execute(float alpha) {
    CanvasGroup* target = t.Get();
    float e;
    if (!target || !Ease(alpha, e)) return;
    target->alpha = a + (b - a) * e;
    ZestTweener::Execute(alpha);
}

CanvasGroupAlphaToCanvasGroupAlpha::CanvasGroupAlphaToCanvasGroupAlpha(CanvasGroup* t_, CanvasGroup* b_)
    : t(t_), a(AlphaOf(t_)), b(b_), _key(KeyOf(RefType::CanvasGroupAlpha, t_)) {
    Require(t_, "CanvasGroupAlphaToCanvasGroupAlpha", "a target canvas group");
    Require(b_, "CanvasGroupAlphaToCanvasGroupAlpha", "a canvas group to match");
}

void CanvasGroupAlphaToCanvasGroupAlpha::Execute(float alpha) {
    CanvasGroup* target = t.Get();
    CanvasGroup* to = b.Get();
    float e;
    if (!target || !to || !Ease(alpha, e)) return;
    target->alpha = a + (to->alpha - a) * e;
    ZestTweener::Execute(alpha);
}

}  // namespace Zestworks
