#pragma once
// The base of every tweener: one animation of one property. The scheduler (ZestTween) drives
// it with Execute(alpha) and identifies what it animates by GetTweenId().
//
// Tweeners are shared objects: make them with std::make_shared (the shortcuts do), keep the
// returned pointer only to adjust or stop the tween later, never free one by hand. Setters
// return the tweener itself so that calls chain. A callback that needs its own tweener must
// not own it: capture it weakly (weak_from_this(), or a std::weak_ptr of the returned
// pointer) or reach it through the owner's field, so that no tweener keeps itself alive.
#include "kit/tween/StepField.h"
#include "kit/tween/TweenKey.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Callback.h"

#include <cstdint>
#include <memory>
#include <vector>

class Transform;

namespace Zestworks {

class ZestTween;

class ZestTweener : public std::enable_shared_from_this<ZestTweener> {
public:
    virtual ~ZestTweener() = default;
    ZestTweener(const ZestTweener&) = delete;
    ZestTweener& operator=(const ZestTweener&) = delete;

    // What a step reads comes first, in one cache line with the object's header. Each change
    // to these (and to the latch) counts a tweener edit, after which group runs read them
    // again into their compact records (StepField.h, ZestGroupRun.h).
    StepField<std::shared_ptr<const AnimationCurve>> curve;  // progress -> share of the way from a to b
    StepField<float> callbackAlpha = 1.0f;                   // the progress at which callback fires
    StepField<bool> isPlaying = false;                       // started and not stopped

protected:
    bool _callbackSent = false;  // latch: the callback fired (or was due with none set); see SetLatch

private:
    // Two flags in the padding beside the latch, which keeps a value tweener in one fewer
    // heap block size.
    bool _repeatCallback = false;  // Stop re-arms the latch, so a looping tween fires once per loop
    bool _missing = false;         // made without what it animates: never scheduled

public:
    Callback callback;     // fired once when progress first reaches callbackAlpha
    float loopDelay = 0;   // seconds holding the end value between loops (single runs only)
    float startDelay = 0;  // seconds holding the start value before every run (single runs only)
    int32_t loops = 0;     // runs in all: -1 endless, 0 and 1 one run; counted down
    int32_t sessionId = 0; // frame number of the last Stop (or take-over stamp)

    // Applies the value for alpha (e = curve at alpha, handed to the concrete class's Apply),
    // then the callback rule: fires once, when alpha is above 0 and at least callbackAlpha.
    virtual void Execute(float alpha) {
        float e;
        if (Ease(alpha, e)) Apply(alpha, e);
    }
    virtual TweenKey GetTweenId() const = 0;

    // Stamps sessionId, clears isPlaying, re-arms a repeating callback, stops and forgets
    // the child tweeners. The target stays where the last step left it.
    void Stop();
    std::shared_ptr<ZestTweener> SetChildTween(std::shared_ptr<ZestTweener> baseTween);
    // Copies callback, callbackAlpha, curve and loops; not the delays, repeat flag or latch.
    std::shared_ptr<ZestTweener> ApplyProperties(const std::shared_ptr<ZestTweener>& other);
    std::shared_ptr<ZestTweener> SetLoops(int loops, float loopDelay, bool repeatCallback);
    // Also re-arms the latch, so the callback fires again even if one already fired.
    std::shared_ptr<ZestTweener> SetCallback(Callback callback, float callbackAlpha);
    std::shared_ptr<ZestTweener> SetCurve(std::shared_ptr<const AnimationCurve> curve);
    std::shared_ptr<ZestTweener> SetCurve(AnimationCurve curve);  // takes a copy of its own

    const std::vector<std::shared_ptr<ZestTweener>>& ChildTweens() const;

    // The linear curve through (0, 0) and (1, 1) that every tweener starts with. It cannot be
    // changed through a tweener, so all of them share one.
    static const std::shared_ptr<const AnimationCurve>& LinearCurve();
    // Curve c at alpha, as a tweener holding c eases its progress.
    static float EaseOf(const AnimationCurve& c, float alpha) {
        return &c == _linear ? LinearEase(alpha) : c.Evaluate(alpha);
    }
    // The latch, for a group run's compact copy of this tweener's step.
    bool CallbackSent() const { return _callbackSent; }

    // A tweener that only hands a float to a value callback, t(a + (b - a) * e) or t(e),
    // describes that call here, so that a group run makes it from its own compact copy
    // without reaching into the tweener. The call's target stays valid while it lives.
    struct FloatStep {
        ValueCallback<float>::Target call;
        float a = 0;
        float b = 1;
        bool progress = false;  // t(e) itself
    };
    virtual bool DescribeFloatStep(FloatStep&) const { return false; }

protected:
    ZestTweener();

    // Writes the value for the eased progress e (this tweener's curve at alpha), then calls
    // CallbackRule(alpha). A group run hands every tweener of one curve the same e, computed
    // once per step.
    virtual void Apply(float alpha, float e) = 0;
    void CallbackRule(float alpha) {
        if (alpha == 0 || _callbackSent || alpha < callbackAlpha.Value()) return;
        // Latched before the call, so a callback that re-arms its own tweener keeps it armed.
        SetLatch(true);
        FireCallback();
    }
    void SetLatch(bool sent) {
        _callbackSent = sent;
        TweenerEdits::Note();
    }

    // e = curve at alpha. False when no curve is set: logged, and the tween stops playing.
    // The shared linear curve is the progress itself (held at its ends), computed here
    // without a curve evaluation: most tweens use it, and this is their per-step cost.
    bool Ease(float alpha, float& e) {
        const AnimationCurve* c = curve.get();
        if (c && c == _linear) {
            e = LinearEase(alpha);
            return true;
        }
        return EaseSlow(alpha, e);
    }
    // Callback tweeners take the next id.
    void TakeId() { _id = _getId++; }
    // Made without the target or callback it animates: logged (unless the target was merely
    // destroyed) and never scheduled.
    void MarkMissing(const char* className, const char* what, bool logIt = true);
    // An object the tweener cannot do without: none is misuse (logged), a destroyed one is
    // a normal case (quiet). Either way the tweener is missing.
    void Require(const Object* o, const char* className, const char* what);
    static bool IsLive(const Object* o) { return o && o->IsAlive(); }
    static TweenKey KeyOf(RefType kind, const Object* target);

    static int32_t _getId;
    int32_t _id = 0;

private:
    friend class ZestTween;
    friend class ZestGroupRun;
    bool EaseSlow(float alpha, float& e);
    void FireCallback();

    static const AnimationCurve* _linear;  // LinearCurve(), once made

    uint32_t _callbackVersion = 0;  // bumped by SetCallback; tells a callback replaced while firing
    // The shared linear curve's value: the progress held at its ends; NaN reads the first
    // key, as the curve does.
    static float LinearEase(float alpha) { return alpha > 0 ? (alpha < 1 ? alpha : 1.0f) : 0.0f; }

    // Made by the first SetChildTween: few tweeners have children, and every step walks
    // past this field.
    std::unique_ptr<std::vector<std::shared_ptr<ZestTweener>>> childTweens;
};

}  // namespace Zestworks
