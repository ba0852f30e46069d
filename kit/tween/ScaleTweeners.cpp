/*
 * Scales a transform from the local scale it had at construction to a fixed scale or to another
 * object's current local scale. The axes are blended independently from the stored start, so an
 * uneven scale is allowed. A step whose target or model object is gone writes nothing and skips
 * CallbackRule.
 */
#include "kit/tween/ScaleTweeners.h"

#include "platform/core/Transform.h"

namespace Zestworks {

namespace {
Vector3 Lerp(Vector3 x, Vector3 y, float e) { return x + (y - x) * e; }
// The fallback is unit scale rather than zero, the neutral value for a scale.
Vector3 ScaleOf(Transform* t) { return t && t->IsAlive() ? t->localScale() : Vector3{1, 1, 1}; }
}  // namespace

TransformLocalScaleToVector3::TransformLocalScaleToVector3(Transform* t_, Vector3 b_)
    : t(t_), a(ScaleOf(t_)), b(b_), _key(KeyOf(RefType::TransformScale, t_)) {
    Require(t_, "TransformLocalScaleToVector3", "a target transform");
}

void TransformLocalScaleToVector3::Apply(float alpha, float e) {
    Transform* target = t.Get();
    if (!target) return;
    // From (1, 1, 1) to (2, 2, 2), e = 1.1 gives 2.1 on each axis.
    target->SetLocalScale(Lerp(a, b, e));
    CallbackRule(alpha);
}

TransformLocalScaleToTransformLocalScale::TransformLocalScaleToTransformLocalScale(Transform* t_, Transform* b_)
    : t(t_), a(ScaleOf(t_)), b(b_), _key(KeyOf(RefType::TransformScale, t_)) {
    Require(t_, "TransformLocalScaleToTransformLocalScale", "a target transform");
    Require(b_, "TransformLocalScaleToTransformLocalScale", "a transform to scale to");
}

void TransformLocalScaleToTransformLocalScale::Apply(float alpha, float e) {
    Transform* target = t.Get();
    Transform* to = b.Get();
    if (!target || !to) return;
    // Matches local factors, so under differently scaled parents the two objects can still differ
    // in visible size.
    target->SetLocalScale(Lerp(a, to->localScale(), e));
    CallbackRule(alpha);
}

}  // namespace Zestworks
