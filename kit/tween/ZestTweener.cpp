/*
 * Carries out the work of a tweener that lies off the shortest path of a step: easing by a curve
 * other than the shared linear one, firing the callback, stopping, and the chained setters. In a
 * step, Ease falls through to EaseSlow only for such curves or for none, and CallbackRule sets the
 * latch before it reaches FireCallback. SetCallback clears that latch, as does Stop for a
 * repeating callback. The setters return weak_from_this().lock(), which is null for a tweener that
 * no shared_ptr owns.
 */
#include "kit/tween/ZestTweener.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <string>
#include <utility>

namespace Zestworks {

int32_t ZestTweener::_getId = 0;
const AnimationCurve* ZestTweener::_linear = nullptr;

// _linear is set when the static is first made and stays valid because the static keeps the curve.
// The fast path compares addresses, so another curve with the same keys is evaluated in full.
const std::shared_ptr<const AnimationCurve>& ZestTweener::LinearCurve() {
    static const std::shared_ptr<const AnimationCurve> linear = [] {
        auto c = std::make_shared<const AnimationCurve>(AnimationCurve::Linear(0, 0, 1, 1));
        _linear = c.get();
        return c;
    }();
    return linear;
}

ZestTweener::ZestTweener() : curve(LinearCurve()) {}

void ZestTweener::FireCallback() {
    if (!callback) return;
    // Called from a moved-out copy: the callback may replace itself (SetCallback) while it
    // runs, which must not destroy the callable that is executing.
    Callback running = std::move(callback);
    // Emptied explicitly, so that a callback found here after the call must have been assigned
    // while it ran.
    callback = Callback();
    const uint32_t version = _callbackVersion;
    running();
    TweenerEdits::Note();  // it may have changed a curve's keys
    // Both tests are needed: the version catches a SetCallback that cleared the callback on
    // purpose, say from version 3 to 4, and the emptiness test catches a new one assigned straight
    // to the field.
    if (version == _callbackVersion && !callback) callback = std::move(running);
}

void ZestTweener::Stop() {
    sessionId = Time::FrameCount();
    // Without the repeat flag the latch stays set, so a callback that fired in one loop stays
    // silent in the next.
    if (_repeatCallback) SetLatch(false);
    isPlaying = false;
    // Taken out first: a child list that leads back here (a tweener made its own child)
    // ends instead of recursing for ever.
    if (!childTweens || childTweens->empty()) return;
    std::vector<std::shared_ptr<ZestTweener>> children = std::move(*childTweens);
    childTweens->clear();
    for (auto& child : children) child->Stop();
}

const std::vector<std::shared_ptr<ZestTweener>>& ZestTweener::ChildTweens() const {
    static const std::vector<std::shared_ptr<ZestTweener>> none;
    return childTweens ? *childTweens : none;
}

std::shared_ptr<ZestTweener> ZestTweener::SetChildTween(std::shared_ptr<ZestTweener> baseTween) {
    if (!baseTween) {
        Log::Warning("ZestTweener: SetChildTween was given no tweener; nothing was attached.");
    } else {
        if (!childTweens) childTweens = std::make_unique<std::vector<std::shared_ptr<ZestTweener>>>();
        childTweens->push_back(std::move(baseTween));
    }
    return weak_from_this().lock();
}

std::shared_ptr<ZestTweener> ZestTweener::ApplyProperties(const std::shared_ptr<ZestTweener>& other) {
    if (!other) {
        Log::Warning("ZestTweener: ApplyProperties was given no tweener; nothing was copied.");
        return weak_from_this().lock();
    }
    callback = other->callback;
    callbackAlpha = other->callbackAlpha;
    curve = other->curve;
    loops = other->loops;
    return weak_from_this().lock();
}

std::shared_ptr<ZestTweener> ZestTweener::SetLoops(int loops_, float loopDelay_, bool repeatCallback) {
    loops = loops_;
    loopDelay = loopDelay_;
    _repeatCallback = repeatCallback;
    return weak_from_this().lock();
}

std::shared_ptr<ZestTweener> ZestTweener::SetCallback(Callback callback_, float callbackAlpha_) {
    callback = std::move(callback_);
    callbackAlpha = callbackAlpha_;
    SetLatch(false);
    ++_callbackVersion;
    return weak_from_this().lock();
}

std::shared_ptr<ZestTweener> ZestTweener::SetCurve(std::shared_ptr<const AnimationCurve> curve_) {
    curve = std::move(curve_);
    return weak_from_this().lock();
}

std::shared_ptr<ZestTweener> ZestTweener::SetCurve(AnimationCurve curve_) {
    return SetCurve(std::make_shared<const AnimationCurve>(std::move(curve_)));
}

// On false, e is left unwritten and Execute skips Apply, so that step neither changes the value
// nor fires the callback.
bool ZestTweener::EaseSlow(float alpha, float& e) {
    const AnimationCurve* c = curve.get();
    if (!c) {
        Log::Error("ZestTweener: no curve is set, so no value can be computed; the tween stops.");
        isPlaying = false;
        return false;
    }
    e = c->Evaluate(alpha);
    return true;
}

void ZestTweener::MarkMissing(const char* className, const char* what, bool logIt) {
    _missing = true;
    if (logIt) Log::Error(std::string(className) + " needs " + what + "; it will not be scheduled.");
}

void ZestTweener::Require(const Object* o, const char* className, const char* what) {
    if (!o) MarkMissing(className, what, true);
    else if (!o->IsAlive()) MarkMissing(className, what, false);
}

// typeid(*target) reads through the pointer, so null is answered first. Null targets of one kind
// therefore share one key: no type and id 0.
TweenKey ZestTweener::KeyOf(RefType kind, const Object* target) {
    if (!target) return {kind, nullptr, 0};
    return {kind, &typeid(*target), target->GetInstanceID()};
}

}  // namespace Zestworks
