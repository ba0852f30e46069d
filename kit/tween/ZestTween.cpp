#include "kit/tween/ZestTween.h"

#include "kit/tween/ValueTweeners.h"
#include "kit/tween/ZestGroupRun.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Zestworks {

RS_REGISTER_COMPONENT(ZestTween, Component)

Ref<ZestTween> ZestTween::instance;

namespace {
constexpr const char* kNoSchedulerTween = "ZestTween: there is no tween scheduler; the tween was not scheduled.";
constexpr const char* kNoSchedulerCall = "ZestTween: there is no tween scheduler; the delayed call was dropped.";

// One step of a phase of the given length. A length of 0 (or less) completes at once,
// also at a time scale of 0, rather than dividing 0 by 0.
float Advance(float alpha, float length) {
    if (!(length > 0)) return 1.0f;
    return std::min(alpha + Time::DeltaTime() / length, 1.0f);
}

// Whether a tweener that reached the end of its run restarts; consumes `loops`.
bool LoopDecision(ZestTweener& t) {
    if (!t.isPlaying) return false;
    if (t.loops == -1) return true;
    if (t.loops == 0) return false;
    t.loops -= 1;
    return t.loops > 0;
}
}  // namespace

void ZestTween::Reflect(TypeBuilder<ZestTween>& t) {
    t.Field("curves", &ZestTween::curves).Field("yieldType", &ZestTween::yieldType);
}

void ZestTween::Awake() { Refresh(); }

void ZestTween::Refresh() {
    instance = Ref<ZestTween>(this);
    // The stopped runs' tweeners are not told: they keep isPlaying and stay where they are.
    StopAllCoroutines();
    _groups.Clear();
    _activeTweens.clear();
    ++_refreshes;
    switch (yieldType) {
        case YieldType::FixedUpate: _yieldInstruction = Wait::Kind::FixedStep; break;
        case YieldType::Update: _yieldInstruction = Wait::Kind::EndOfFrame; break;
        default: break;  // Null keeps whatever an earlier Refresh chose
    }
    if (!curves) {
        Log::Error("ZestTween: curves is not assigned; the named curves stay unset.", this);
        return;
    }
    ZestCurves::Init(curves);
}

std::shared_ptr<ZestTweener> ZestTween::ScheduleTween(float d, std::shared_ptr<ZestTweener> tween) {
    if (!tween) {
        Log::Error("ZestTween: ScheduleTween was given no tweener.", this);
        return tween;
    }
    if (tween->_missing) return tween;  // reported when it was made
    tween->Stop();
    auto it = _activeTweens.find(tween->GetTweenId());
    if (it != _activeTweens.end()) it->second->sessionId = Time::FrameCount();  // calls off its loop restart
    _groups.Add(d, tween);
    SetEnabled(true);
    return tween;
}

void ZestTween::Update() {
    if (_groups.Empty()) return;
    // Walk a table of its own: a callback fired in the first step of a run started here may
    // schedule again, which must neither change the walk nor be lost.
    std::swap(_groups, _walking);
    const uint32_t refreshes = _refreshes;
    for (size_t i = 0; i < _walking.GroupCount() && refreshes == _refreshes; ++i) {
        const ZestGroupTable::Group& group = _walking.At(i);
        const float d = group.duration;
        std::vector<std::shared_ptr<ZestTweener>> grouped, delayed;
        for (const auto& t : group.tweens) {
            // The sum: delays that cancel out join the group run, where neither applies.
            if (t->startDelay + t->loopDelay > 0) delayed.push_back(t);
            else grouped.push_back(t);
        }
        if (!grouped.empty()) StartCoroutine(GroupTween(d, std::move(grouped)));
        for (size_t k = 0; k < delayed.size() && refreshes == _refreshes; ++k)
            StartCoroutine(SingleTween(d, std::move(delayed[k])));
    }
    _walking.Clear();
}

Wait::Awaiter ZestTween::StepWait() const {
    return _yieldInstruction ? Wait::Awaiter{*_yieldInstruction} : Wait::NextFrame();
}

Sequence ZestTween::GroupTween(float duration, std::vector<std::shared_ptr<ZestTweener>> tweens) {
    float alpha = 0;
    for (const auto& t : tweens) {
        // An overwritten tweener is not stopped; a run driving it goes on driving it.
        _activeTweens.insert_or_assign(t->GetTweenId(), t);
        t->isPlaying = true;
    }
    ZestGroupRun run(std::move(tweens));
    do {
        alpha = Advance(alpha, duration);
        run.Step(alpha);
        co_await StepWait();
    } while (alpha < 1);
    for (const auto& t : run.Tweens()) {
        if (!LoopDecision(*t)) continue;
        _activeTweens.erase(t->GetTweenId());
        ScheduleTween(duration, t);  // group runs never wait a loop delay
    }
    IdleCheck();
}

Sequence ZestTween::SingleTween(float duration, std::shared_ptr<ZestTweener> singleTween) {
    ZestTweener& t = *singleTween;
    const TweenKey key = t.GetTweenId();
    float alpha = 0;
    auto it = _activeTweens.find(key);
    if (it != _activeTweens.end()) {
        std::shared_ptr<ZestTweener> older = it->second;  // may be this very tweener
        older->Stop();
        it->second = singleTween;
    } else {
        _activeTweens.emplace(key, singleTween);
    }
    t.isPlaying = true;

    if (t.startDelay > 0) {
        do {
            alpha = Advance(alpha, t.startDelay);
            if (t.isPlaying) t.Execute(0);  // holds the start of the path; fires nothing
            co_await StepWait();
        } while (alpha < 1);
    }
    alpha = 0;
    if (!t.isPlaying) {
        IdleCheck();
        co_return;
    }

    do {
        alpha = Advance(alpha, duration);
        if (t.isPlaying) t.Execute(alpha);
        co_await StepWait();
    } while (alpha < 1);

    if (LoopDecision(t)) {
        if (t.loopDelay > 0) {
            alpha = 0;
            const int32_t session = t.sessionId;
            do {
                alpha = Advance(alpha, t.loopDelay);
                if (t.isPlaying) t.Execute(1);  // holds the end of the path
                co_await StepWait();
            } while (alpha < 1);
            _activeTweens.erase(key);  // whatever tweener holds it by now
            // A Stop, or a newer tween scheduled under the key, stamped a later frame.
            if (t.sessionId == session) ScheduleTween(duration, singleTween);
        } else {
            _activeTweens.erase(key);
            ScheduleTween(duration, singleTween);
        }
    }
    IdleCheck();
}

void ZestTween::IdleCheck() {
    // Finished tweeners stay registered, so this passes only once loop restarts removed them all.
    if (_activeTweens.empty() && _groups.Empty()) SetEnabled(false);
}

Sequence ZestTween::DelaySeconds(float seconds, Callback action, bool unscaledTime) {
    if (unscaledTime) co_await Wait::RealSeconds(seconds);
    else co_await Wait::Seconds(seconds);
    if (action) action();
}

Sequence ZestTween::DelayFrames(float frames, Callback action, bool fixedTime) {
    const Wait::Kind wait = fixedTime ? Wait::Kind::FixedStep : Wait::Kind::EndOfFrame;
    for (int32_t counter = 0; counter < frames; ++counter) co_await Wait::Awaiter{wait};
    if (action) action();
}

void ZestTween::DelayedCall(float seconds, Callback action, bool unscaledTime) {
    ZestTween* z = instance.Get();
    if (!z) {
        Log::Error(kNoSchedulerCall);
        return;
    }
    z->StartCoroutine(z->DelaySeconds(seconds, std::move(action), unscaledTime));
}

void ZestTween::DelayedCall(int frames, Callback action, bool fixedTime) {
    ZestTween* z = instance.Get();
    if (!z) {
        Log::Error(kNoSchedulerCall);
        return;
    }
    z->StartCoroutine(z->DelayFrames(static_cast<float>(frames), std::move(action), fixedTime));
}

std::shared_ptr<ZestTweener> ZestTween::ScheduleOnInstance(float duration, std::shared_ptr<ZestTweener> tween) {
    ZestTween* z = instance.Get();
    if (!z) {
        Log::Error(kNoSchedulerTween);
        return tween;
    }
    return z->ScheduleTween(duration, std::move(tween));
}

std::shared_ptr<ZestTweener> ZestTween::TweenAlpha(float duration, ValueCallback<float> tween) {
    return ScheduleOnInstance(duration, std::make_shared<AlphaTween>(std::move(tween)));
}

std::shared_ptr<ZestTweener> ZestTween::TweenFloat(float startValue, float endValue, float duration,
                                                   ValueCallback<float> tween) {
    return ScheduleOnInstance(duration, std::make_shared<FloatTween>(std::move(tween), startValue, endValue));
}

std::shared_ptr<ZestTweener> ZestTween::TweenVector2(Vector2 startValue, Vector2 endValue, float duration,
                                                     ValueCallback<Vector2> tween) {
    return ScheduleOnInstance(duration, std::make_shared<Vector2Tween>(std::move(tween), startValue, endValue));
}

std::shared_ptr<ZestTweener> ZestTween::TweenVector3(Vector3 startValue, Vector3 endValue, float duration,
                                                     ValueCallback<Vector3> tween) {
    return ScheduleOnInstance(duration, std::make_shared<Vector3Tween>(std::move(tween), startValue, endValue));
}

std::shared_ptr<ZestTweener> ZestTween::TweenQuaternion(Quaternion startValue, Quaternion endValue, float duration,
                                                        ValueCallback<Quaternion> tween) {
    return ScheduleOnInstance(duration,
                              std::make_shared<QuaternionTween>(std::move(tween), startValue, endValue));
}

std::shared_ptr<ZestTweener> ZestTween::GetActiveTween(const TweenKey& key) const {
    auto it = _activeTweens.find(key);
    return it == _activeTweens.end() ? nullptr : it->second;
}

}  // namespace Zestworks
