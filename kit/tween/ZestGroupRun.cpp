/*
 * Steps a group of tweeners in order, from small records rather than from the tweeners. The
 * constructor settles how each one's class may be stepped, Sync fills in what edits can change,
 * and Step compares the global edit count with _seen to learn whether the records still hold.
 * Curve values are cached in slots for one step, so tweeners on the same curve share an
 * evaluation. Callbacks can edit tweeners in mid-step, which is why the count is checked again
 * after they run.
 */
#include "kit/tween/ZestGroupRun.h"

#include <limits>
#include <utility>

namespace Zestworks {

ZestGroupRun::ZestGroupRun(std::vector<std::shared_ptr<ZestTweener>> tweens) : _tweens(std::move(tweens)) {
    _lanes.resize(_tweens.size());
    for (size_t i = 0; i < _tweens.size(); ++i) {
        ZestTweener::FloatStep s;
        // A class that describes no float step keeps the form Apply. Reading the call and its ends
        // just once is enough, because those members are const in the float tweeners.
        if (!_tweens[i]->DescribeFloatStep(s)) continue;
        Lane& l = _lanes[i];
        l.call = s.call;
        l.a = s.a;
        l.b = s.b;
        l.form = s.progress ? Mode::Progress : Mode::Float;
    }
}

void ZestGroupRun::ClearSlots() {
    for (size_t s = 0; s < _used; ++s) _curves[s].reset();
    _used = 0;
    _lastSlot = kOwnCurve;
}

uint8_t ZestGroupRun::SlotOf(const std::shared_ptr<const AnimationCurve>& curve, float alpha) {
    if (_lastSlot != kOwnCurve && _curves[_lastSlot] == curve) return _lastSlot;
    uint8_t s = 0;
    while (s < _used && _curves[s] != curve) ++s;
    if (s == _used) {
        // A ninth distinct curve gets no slot; EaseOf then evaluates it separately for each of its
        // tweeners.
        if (_used == kSlots) return kOwnCurve;
        _curves[s] = curve;
        _eased[s] = ZestTweener::EaseOf(*curve, alpha);
        ++_used;
    }
    _lastSlot = s;
    return s;
}

void ZestGroupRun::Sync(size_t from, float alpha) {
    _seen = TweenerEdits::Count();
    _synced = true;
    for (size_t i = from; i < _tweens.size(); ++i) {
        const ZestTweener& t = *_tweens[i];
        Lane& l = _lanes[i];
        // Progress ends at 1, so infinity keeps a latched tweener out of the callback test in
        // Step.
        l.fireAt = t.CallbackSent() ? std::numeric_limits<float>::infinity() : t.callbackAlpha.Value();
        if (!t.isPlaying) {
            l.mode = Mode::Skip;
        } else if (!t.curve) {
            l.mode = Mode::NoCurve;
        } else {
            l.mode = l.form;
            l.slot = SlotOf(t.curve.Value(), alpha);
        }
    }
}

void ZestGroupRun::Resync(size_t from, float alpha) {
    for (size_t s = 0; s < _used; ++s) _eased[s] = ZestTweener::EaseOf(*_curves[s], alpha);
    Sync(from, alpha);
    // After a resync from 5, records 0 to 4 may be stale although _seen is current; the cleared
    // flag forces a full read.
    _synced = from == 0;  // the tweeners already stepped are read at the next step
}

float ZestGroupRun::EaseOf(const Lane& l, size_t i, float alpha) const {
    return l.slot != kOwnCurve ? _eased[l.slot] : ZestTweener::EaseOf(*_tweens[i]->curve, alpha);
}

void ZestGroupRun::Step(float alpha) {
    if (!_synced || _seen != TweenerEdits::Count()) {
        ClearSlots();
        Sync(0, alpha);
    } else {
        for (size_t s = 0; s < _used; ++s) _eased[s] = ZestTweener::EaseOf(*_curves[s], alpha);
    }
    const size_t n = _lanes.size();
    for (size_t i = 0; i < n; ++i) {
        // Held by reference, so fireAt shows what a Resync after the call has just written.
        const Lane& l = _lanes[i];
        if (l.mode == Mode::Float || l.mode == Mode::Progress) {
            const float e = EaseOf(l, i, alpha);
            l.call(l.mode == Mode::Float ? l.a + (l.b - l.a) * e : e);
            // The call may have re-armed, re-timed or stopped this very tweener.
            if (_seen != TweenerEdits::Count()) [[unlikely]]
                Resync(i, alpha);
            // The record only rules out what cannot fire; the tweener's own rule decides.
            if (alpha != 0 && !(alpha < l.fireAt)) [[unlikely]]
                _tweens[i]->CallbackRule(alpha);
        } else if (l.mode == Mode::Skip) {
            continue;
        } else if (l.mode == Mode::Apply) {
            _tweens[i]->Apply(alpha, EaseOf(l, i, alpha));
        } else {
            _tweens[i]->Execute(alpha);  // no curve: reports it and stops
        }
        // This tweener's record too: its step may have latched or stopped it.
        if (_seen != TweenerEdits::Count()) [[unlikely]]
            Resync(i, alpha);
    }
}

}  // namespace Zestworks
