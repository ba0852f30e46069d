/*
 * Turns a transform in world space from the rotation it had at construction to a fixed rotation or
 * to another object's current one. Each step interpolates from the stored start, not from the
 * rotation reached so far, so the result depends on e and the end rotation alone. A step that
 * finds an object gone leaves the rotation as it is and skips CallbackRule.
 */
#include "kit/tween/RotationTweeners.h"

#include "platform/core/Transform.h"

namespace Zestworks {

namespace {
Quaternion RotationOf(Transform* t) { return t && t->IsAlive() ? t->rotation() : Quaternion{}; }
}  // namespace

TransformRotationToQuaternion::TransformRotationToQuaternion(Transform* t_, Quaternion b_)
    : t(t_), a(RotationOf(t_)), b(b_), _key(KeyOf(RefType::TransformRotation, t_)) {
    Require(t_, "TransformRotationToQuaternion", "a target transform");
}

void TransformRotationToQuaternion::Apply(float alpha, float e) {
    Transform* target = t.Get();
    if (!target) return;
    // With a 90 degree turn between a and b, e = 0.5 gives 45 degrees and e = 1.1 gives 99.
    target->SetRotation(Quaternion::SlerpUnclamped(a, b, e));
    CallbackRule(alpha);
}

TransformRotationToTransformRotation::TransformRotationToTransformRotation(Transform* t_, Transform* b_)
    : t(t_), a(RotationOf(t_)), b(b_), _key(KeyOf(RefType::TransformRotation, t_)) {
    Require(t_, "TransformRotationToTransformRotation", "a target transform");
    Require(b_, "TransformRotationToTransformRotation", "a transform to turn to");
}

void TransformRotationToTransformRotation::Apply(float alpha, float e) {
    Transform* target = t.Get();
    Transform* to = b.Get();
    if (!target || !to) return;
    target->SetRotation(Quaternion::SlerpUnclamped(a, to->rotation(), e));
    CallbackRule(alpha);
}

}  // namespace Zestworks
