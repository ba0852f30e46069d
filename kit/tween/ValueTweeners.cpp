/*
 * Turns each step of a callback tween into one call of its value callback. Four classes
 * interpolate between two ends fixed at construction, while AlphaTween passes the eased progress
 * straight on. Each Apply hands over the value first and then lets CallbackRule consider the
 * tweener's own callback. The float classes also describe their step, so a group run can make the
 * call without Apply.
 */
#include "kit/tween/ValueTweeners.h"

#include <utility>

namespace Zestworks {

namespace {
// The one do-nothing callback that every AlphaTween made without a callback shares.
const ValueCallback<float>& NoValueCallback() {
    static const ValueCallback<float> none = ValueCallback<float>::Free([](float) {});
    return none;
}
}  // namespace

FloatTween::FloatTween(ValueCallback<float> t_, float a_, float b_) : a(a_), b(b_), t(std::move(t_)) {
    TakeId();
    // ScheduleTween hands a tweener marked missing back unscheduled, so Apply makes no test of t.
    if (!t) MarkMissing("FloatTween", "a value callback");
}

void FloatTween::Apply(float alpha, float e) {
    // e is not clamped here: from 0 to 10, an eased 1.12 yields 11.2, past b.
    t(a + (b - a) * e);
    CallbackRule(alpha);
}

// AlphaTween keys carry the same kind and type, so only _id keeps the two classes apart.
TweenKey FloatTween::GetTweenId() const { return {RefType::Float, &typeid(t), _id}; }

bool FloatTween::DescribeFloatStep(FloatStep& out) const {
    out = {t.CallTarget(), a, b, false};
    return true;
}

Vector2Tween::Vector2Tween(ValueCallback<Vector2> t_, Vector2 a_, Vector2 b_) : a(a_), b(b_), t(std::move(t_)) {
    TakeId();
    if (!t) MarkMissing("Vector2Tween", "a value callback");
}

void Vector2Tween::Apply(float alpha, float e) {
    t(a + (b - a) * e);
    CallbackRule(alpha);
}

TweenKey Vector2Tween::GetTweenId() const { return {RefType::Vector2, &typeid(t), _id}; }

Vector3Tween::Vector3Tween(ValueCallback<Vector3> t_, Vector3 a_, Vector3 b_) : a(a_), b(b_), t(std::move(t_)) {
    TakeId();
    if (!t) MarkMissing("Vector3Tween", "a value callback");
}

void Vector3Tween::Apply(float alpha, float e) {
    t(a + (b - a) * e);
    CallbackRule(alpha);
}

TweenKey Vector3Tween::GetTweenId() const { return {RefType::Vector3, &typeid(t), _id}; }

QuaternionTween::QuaternionTween(ValueCallback<Quaternion> t_, Quaternion a_, Quaternion b_)
    : a(a_), b(b_), t(std::move(t_)) {
    TakeId();
    if (!t) MarkMissing("QuaternionTween", "a value callback");
}

void QuaternionTween::Apply(float alpha, float e) {
    t(Quaternion::SlerpUnclamped(a, b, e));
    CallbackRule(alpha);
}

TweenKey QuaternionTween::GetTweenId() const { return {RefType::Quaternion, &typeid(t), _id}; }

AlphaTween::AlphaTween(ValueCallback<float> t_) : t(t_ ? std::move(t_) : NoValueCallback()) { TakeId(); }

void AlphaTween::Apply(float alpha, float e) {
    t(e);
    CallbackRule(alpha);
}

TweenKey AlphaTween::GetTweenId() const { return {RefType::Float, &typeid(t), _id}; }

bool AlphaTween::DescribeFloatStep(FloatStep& out) const {
    // A progress step passes e itself, so the ends 0 and 1 go unread.
    out = {t.CallTarget(), 0, 1, true};
    return true;
}

}  // namespace Zestworks
