/*
 * Fades a canvas group from the alpha it had when the tweener was built. Each step computes the
 * value afresh from that stored start and the eased progress e, so steps don't accumulate error.
 * The end is either a fixed number or another group's alpha, read again at every step.
 */
#include "kit/tween/CanvasGroupAlphaTweeners.h"

#include "platform/ui/CanvasGroup.h"

namespace Zestworks {

namespace {
// Runs in the initializer list, before Require has looked at the pointer, so it has to cope with
// null itself.
float AlphaOf(CanvasGroup* g) { return g && g->IsAlive() ? g->alpha : 1.0f; }
}  // namespace

CanvasGroupAlphaToFloat::CanvasGroupAlphaToFloat(CanvasGroup* t_, float b_)
    : t(t_), a(AlphaOf(t_)), b(b_), _key(KeyOf(RefType::CanvasGroupAlpha, t_)) {
    Require(t_, "CanvasGroupAlphaToFloat", "a target canvas group");
}

void CanvasGroupAlphaToFloat::Apply(float alpha, float e) {
    CanvasGroup* target = t.Get();
    if (!target) return;
    // From 0.2 to 1 with e = 0.5 this gives 0.6.
    target->alpha = a + (b - a) * e;
    CallbackRule(alpha);
}

CanvasGroupAlphaToCanvasGroupAlpha::CanvasGroupAlphaToCanvasGroupAlpha(CanvasGroup* t_, CanvasGroup* b_)
    : t(t_), a(AlphaOf(t_)), b(b_), _key(KeyOf(RefType::CanvasGroupAlpha, t_)) {
    Require(t_, "CanvasGroupAlphaToCanvasGroupAlpha", "a target canvas group");
    Require(b_, "CanvasGroupAlphaToCanvasGroupAlpha", "a canvas group to match");
}

void CanvasGroupAlphaToCanvasGroupAlpha::Apply(float alpha, float e) {
    CanvasGroup* target = t.Get();
    CanvasGroup* to = b.Get();
    if (!target || !to) return;
    target->alpha = a + (to->alpha - a) * e;
    CallbackRule(alpha);
}

}  // namespace Zestworks
