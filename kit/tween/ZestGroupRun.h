#pragma once
// The tweeners of one group run and a compact copy of what their steps read.
//
// A step of a group run applies one progress to every tweener of the run. Thousands of
// tweeners each reached through their own heap object would cost a few cache misses each,
// so the run keeps one small record per tweener, side by side: whether it plays, which of
// the run's curves it eases on, when its callback is due, and for a float value tweener the
// call itself and its two ends. The records are read again from the tweeners after any
// tweener edit (StepField.h), at the start of a step or in the middle of one (a callback
// that stops, re-arms or re-curves tweeners), so every tweener still steps exactly as its
// own fields say. Each curve of the run is evaluated once per step.
#include "kit/tween/ZestTweener.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zestworks {

class ZestGroupRun {
public:
    explicit ZestGroupRun(std::vector<std::shared_ptr<ZestTweener>> tweens);

    // One step at progress alpha: every tweener that plays writes its value for its own
    // curve at alpha, then considers its callback, in the run's order.
    void Step(float alpha);

    const std::vector<std::shared_ptr<ZestTweener>>& Tweens() const { return _tweens; }

private:
    // How a tweener steps: not at all, through its own Execute (no curve: it reports and
    // stops), through its class's Apply, or from the record (a float value tweener).
    enum class Mode : uint8_t { Skip, NoCurve, Apply, Float, Progress };
    static constexpr uint8_t kOwnCurve = 0xff;  // eased alone, from the tweener's curve
    static constexpr size_t kSlots = 8;

    struct Lane {
        ValueCallback<float>::Target call;  // Float and Progress: the value callback
        float a = 0;
        float b = 1;
        float fireAt = 0;  // callbackAlpha; +inf once the latch is set
        Mode mode = Mode::Skip;
        Mode form = Mode::Apply;  // what the tweener's class allows when it plays
        uint8_t slot = kOwnCurve;
    };

    // Reads the tweeners from `from` on into their records; curves new to the run take a
    // free slot, eased at alpha.
    void Sync(size_t from, float alpha);
    // After an edit in the middle of a step: the curves again (a callback may have changed
    // their keys), then the records of the tweeners from the one just stepped on; those
    // before it are read at the start of the next step.
    void Resync(size_t from, float alpha);
    uint8_t SlotOf(const std::shared_ptr<const AnimationCurve>& curve, float alpha);
    void ClearSlots();
    float EaseOf(const Lane& l, size_t i, float alpha) const;

    std::vector<std::shared_ptr<ZestTweener>> _tweens;
    std::vector<Lane> _lanes;  // one per tweener, in the same order
    // The run's curves, each with its value at this step. A slot keeps its curve alive, so a
    // freed curve is never mistaken for a new one made at its address.
    std::array<std::shared_ptr<const AnimationCurve>, kSlots> _curves;
    std::array<float, kSlots> _eased{};
    uint8_t _used = 0;
    uint8_t _lastSlot = kOwnCurve;  // most tweeners of a run share their neighbour's curve
    bool _synced = false;
    uint32_t _seen = 0;  // TweenerEdits::Count() when the records were read
};

}  // namespace Zestworks
