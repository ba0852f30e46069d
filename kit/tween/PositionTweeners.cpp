/*
 * Moves a transform along a straight line, in world, local or screen coordinates. Where the start
 * is a stored point, it is read once at construction; where it is another object, the target is
 * put on that object at once and both ends are read again at every step. Each step sets an
 * absolute position from the eased progress e, then passes alpha on to CallbackRule. The key is
 * built from the target alone, so tweeners with different destinations but the same target have
 * equal keys.
 */
#include "kit/tween/PositionTweeners.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace Zestworks {

namespace {
// Not clamped: from 0 to 10, e = 1.1 gives 11, which lets an easing overshoot.
Vector3 Lerp(Vector3 x, Vector3 y, float e) { return x + (y - x) * e; }
// Called from initializer lists, before Require has seen the pointer, so null or dead transforms
// yield the origin here.
Vector3 WorldOf(Transform* t) { return t && t->IsAlive() ? t->position() : Vector3{}; }
Vector3 LocalOf(Transform* t) { return t && t->IsAlive() ? t->localPosition() : Vector3{}; }
}  // namespace

TransformPositionToVector3::TransformPositionToVector3(Transform* t_, Vector3 b_)
    : t(t_), a(WorldOf(t_)), b(b_), _key(KeyOf(RefType::TransformPosition, t_)) {
    Require(t_, "TransformPositionToVector3", "a target transform");
}

void TransformPositionToVector3::Apply(float alpha, float e) {
    Transform* target = t.Get();
    if (!target) return;
    target->SetPosition(Lerp(a, b, e));
    CallbackRule(alpha);
}

TransformLocalPositionToVector3::TransformLocalPositionToVector3(Transform* t_, Vector3 b_)
    : t(t_), a(LocalOf(t_)), b(b_), _key(KeyOf(RefType::TransformPosition, t_)) {
    Require(t_, "TransformLocalPositionToVector3", "a target transform");
}

// Works relative to the parent, so the target is carried along if its parent moves during the
// tween.
void TransformLocalPositionToVector3::Apply(float alpha, float e) {
    Transform* target = t.Get();
    if (!target) return;
    target->SetLocalPosition(Lerp(a, b, e));
    CallbackRule(alpha);
}

TransformPositionToTransformPosition::TransformPositionToTransformPosition(Transform* t_, Transform* b_)
    : t(t_), a(WorldOf(t_)), b(b_), _key(KeyOf(RefType::TransformPosition, t_)) {
    Require(t_, "TransformPositionToTransformPosition", "a target transform");
    Require(b_, "TransformPositionToTransformPosition", "a transform to move to");
}

void TransformPositionToTransformPosition::Apply(float alpha, float e) {
    Transform* target = t.Get();
    Transform* to = b.Get();
    if (!target || !to) return;
    // The start stays fixed while the end is read now, so a moving destination is still met
    // exactly at e = 1.
    target->SetPosition(Lerp(a, to->position(), e));
    CallbackRule(alpha);
}

TransformLocalPositionToTransformLocalPosition::TransformLocalPositionToTransformLocalPosition(Transform* t_,
                                                                                               Transform* b_)
    : t(t_), a(LocalOf(t_)), b(b_), _key(KeyOf(RefType::TransformPosition, t_)) {
    Require(t_, "TransformLocalPositionToTransformLocalPosition", "a target transform");
    Require(b_, "TransformLocalPositionToTransformLocalPosition", "a transform to move to");
}

void TransformLocalPositionToTransformLocalPosition::Apply(float alpha, float e) {
    Transform* target = t.Get();
    Transform* to = b.Get();
    if (!target || !to) return;
    // Copies the other object's local coordinates; under different parents the two can end at
    // different world points.
    target->SetLocalPosition(Lerp(a, to->localPosition(), e));
    CallbackRule(alpha);
}

TransformPositionFromTransformPositionToTransformPosition::TransformPositionFromTransformPositionToTransformPosition(
    Transform* t_, Transform* a_, Transform* b_)
    : t(t_), a(a_), b(b_), _key(KeyOf(RefType::TransformPosition, t_)) {
    const char* name = "TransformPositionFromTransformPositionToTransformPosition";
    Require(t_, name, "a target transform");
    Require(a_, name, "a transform to move from");
    Require(b_, name, "a transform to move to");
    // Places the target before the first step runs, so it isn't seen at its old position. The
    // destination plays no part here, so only the target and the start have to be alive.
    if (IsLive(t_) && IsLive(a_)) t_->SetPosition(a_->position());
}

void TransformPositionFromTransformPositionToTransformPosition::Apply(float alpha, float e) {
    Transform* target = t.Get();
    Transform* from = a.Get();
    Transform* to = b.Get();
    if (!target || !from || !to) return;
    // Both ends are live: if both objects shift by the same amount, the target shifts with them at
    // any progress.
    target->SetPosition(Lerp(from->position(), to->position(), e));
    CallbackRule(alpha);
}

TransformLocalPositionFromTransformLocalPositionToTransformLocalPosition::
    TransformLocalPositionFromTransformLocalPositionToTransformLocalPosition(Transform* t_, Transform* a_,
                                                                             Transform* b_)
    : t(t_), a(a_), b(b_), _key(KeyOf(RefType::TransformPosition, t_)) {
    const char* name = "TransformLocalPositionFromTransformLocalPositionToTransformLocalPosition";
    Require(t_, name, "a target transform");
    Require(a_, name, "a transform to move from");
    Require(b_, name, "a transform to move to");
    // Same early placement as in the world version, but in local coordinates.
    if (IsLive(t_) && IsLive(a_)) t_->SetLocalPosition(a_->localPosition());
}

void TransformLocalPositionFromTransformLocalPositionToTransformLocalPosition::Apply(float alpha, float e) {
    Transform* target = t.Get();
    Transform* from = a.Get();
    Transform* to = b.Get();
    if (!target || !from || !to) return;
    target->SetLocalPosition(Lerp(from->localPosition(), to->localPosition(), e));
    CallbackRule(alpha);
}

TransformPositionFromTransformPositionToTransformPositionInScreenSpace::
    TransformPositionFromTransformPositionToTransformPositionInScreenSpace(Transform* t_, Transform* a_,
                                                                          Transform* b_, Camera* cam_)
    : t(t_), a(a_), b(b_), cam(cam_), _key(KeyOf(RefType::TransformPosition, t_)) {
    const char* name = "TransformPositionFromTransformPositionToTransformPositionInScreenSpace";
    Require(t_, name, "a target transform");
    Require(a_, name, "a transform to move from");
    Require(b_, name, "a transform to move to");
    Require(cam_, name, "a camera");
    // The camera must be alive as well, since the starting point is its projection of a's world
    // position.
    if (IsLive(t_) && IsLive(a_) && IsLive(cam_)) t_->SetPosition(cam_->WorldToScreenPoint(a_->position()));
}

void TransformPositionFromTransformPositionToTransformPositionInScreenSpace::Apply(float alpha, float e) {
    Transform* target = t.Get();
    Transform* from = a.Get();
    Transform* to = b.Get();
    Camera* c = cam.Get();
    if (!target || !from || !to || !c) return;
    // Projects both ends first and blends afterwards, so the path is straight on the screen. Ends
    // at pixels (100, 200) and (300, 200) with e = 0.25 give (150, 200).
    target->SetPosition(Lerp(c->WorldToScreenPoint(from->position()), c->WorldToScreenPoint(to->position()), e));
    CallbackRule(alpha);
}

}  // namespace Zestworks
