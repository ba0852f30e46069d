#pragma once
// The kit's tween scheduler: one component, reachable through `instance`.
//
// ScheduleTween only queues a tweener; the next per-frame pass (Update) starts one group run
// per duration for the undelayed tweeners (they share one progress and stay in step) and one
// single run per delayed tweener. Runs are timed sequences on this component; each step
// advances alpha by the scaled frame time over the length of its phase, then waits for the
// wait chosen by yieldType. A registry keyed by the tween key lets a newer tween on a
// property take over from an older one. Refresh stops every run and delayed call and
// empties the table and the registry; set-up runs it.
//
// Also: delayed calls (by seconds, by frames) and the class-level shortcut factories for
// plain values. A class-level call while no scheduler exists logs an error and does nothing.
#include "kit/tween/TweenKey.h"
#include "kit/tween/YieldType.h"
#include "kit/tween/ZestCurves.h"
#include "kit/tween/ZestGroupTable.h"
#include "kit/tween/ZestTweener.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Zestworks {

class ZestTween final : public Component {
    RS_COMPONENT(ZestTween)
public:
    static Ref<ZestTween> instance;
    std::shared_ptr<ZestCurves> curves;  // must be assigned: Refresh publishes its curves
    YieldType yieldType = YieldType::Update;

    static void Reflect(TypeBuilder<ZestTween>& t);
    void Awake() override;   // Refresh
    void Update() override;  // the per-frame pass

    void Refresh();
    // Stops the tweener, calls off a loop restart of the tweener registered under its key,
    // and queues it for the next pass. Returns it, so the caller's chain still applies.
    std::shared_ptr<ZestTweener> ScheduleTween(float d, std::shared_ptr<ZestTweener> tween);
    // The runs; only the per-frame pass starts them.
    Sequence GroupTween(float duration, std::vector<std::shared_ptr<ZestTweener>> tweens);
    Sequence SingleTween(float duration, std::shared_ptr<ZestTweener> singleTween);

    // The action runs on a later resume, never inside the call, even for 0 seconds.
    static void DelayedCall(float seconds, Callback action, bool unscaledTime);
    // Waits `frames` end-of-frame (or fixed-step) waits; at most 0 runs the action at once.
    static void DelayedCall(int frames, Callback action, bool fixedTime);

    static std::shared_ptr<ZestTweener> TweenAlpha(float duration, ValueCallback<float> tween);
    static std::shared_ptr<ZestTweener> TweenFloat(float startValue, float endValue, float duration,
                                                   ValueCallback<float> tween);
    static std::shared_ptr<ZestTweener> TweenVector2(Vector2 startValue, Vector2 endValue, float duration,
                                                     ValueCallback<Vector2> tween);
    static std::shared_ptr<ZestTweener> TweenVector3(Vector3 startValue, Vector3 endValue, float duration,
                                                     ValueCallback<Vector3> tween);
    static std::shared_ptr<ZestTweener> TweenQuaternion(Quaternion startValue, Quaternion endValue, float duration,
                                                        ValueCallback<Quaternion> tween);

    // ScheduleTween on `instance`; with no scheduler, logs and hands the tweener back unscheduled.
    static std::shared_ptr<ZestTweener> ScheduleOnInstance(float duration, std::shared_ptr<ZestTweener> tween);

    // Read-only views of the state, for checks and debugging.
    std::shared_ptr<ZestTweener> GetActiveTween(const TweenKey& key) const;
    size_t ActiveTweenCount() const { return _activeTweens.size(); }
    size_t QueuedTweenCount() const { return _groups.TweenCount(); }

private:
    Sequence DelaySeconds(float seconds, Callback action, bool unscaledTime);
    Sequence DelayFrames(float frames, Callback action, bool fixedTime);
    Wait::Awaiter StepWait() const;
    void IdleCheck();

    ZestGroupTable _groups;
    std::optional<Wait::Kind> _yieldInstruction;  // none: wait for the next frame
    std::unordered_map<TweenKey, std::shared_ptr<ZestTweener>, TweenKeyHash> _activeTweens;
    // The table the pass is walking: tweens scheduled meanwhile land in _groups, for the next pass.
    ZestGroupTable _walking;
    uint32_t _refreshes = 0;  // tells the walk that a callback called Refresh
};

}  // namespace Zestworks
