#include "TweenFixture.h"
#include "tests/support/LogCapture.h"

using namespace Zestworks;
using namespace tween_test;

namespace {
using Steps = std::vector<std::pair<int, float>>;

// All the values a trace received in one frame.
std::vector<float> ValuesIn(const Trace& t, int frame) {
    std::vector<float> v;
    for (auto& s : t.steps)
        if (s.first == frame) v.push_back(s.second);
    return v;
}
}  // namespace

TEST_F(TweenFixture, TweensOfOneDurationScheduledTogetherShareOneRun) {
    Trace a, b, later;
    ZestTween::TweenAlpha(0.5f, a.Record());
    ZestTween::TweenAlpha(0.5f, b.Record());
    Frames(1);
    EXPECT_EQ(Sequences::RunningCount(), 1u);  // one group run, one wait per step
    ZestTween::TweenAlpha(0.5f, later.Record());
    Frames(1);
    EXPECT_EQ(Sequences::RunningCount(), 2u);  // a later frame: a run of its own
    RunThrough(40);

    EXPECT_EQ(a.steps, b.steps);
    ASSERT_FALSE(a.steps.empty());
    // Two steps in frame 0 (the pass, then the end of the frame), one a frame after that:
    // the 32nd and last step lands in frame 30.
    EXPECT_EQ(ValuesIn(a, 0), (std::vector<float>{1.0f / 32, 2.0f / 32}));
    EXPECT_EQ(a.steps.back(), (std::pair<int, float>{30, 1.0f}));
    EXPECT_EQ(a.steps.size(), 32u);
    EXPECT_EQ(later.steps.front().first, 1);
    EXPECT_EQ(later.steps.back(), (std::pair<int, float>{31, 1.0f}));
}

TEST(ZestTweenYield, EachYieldTypeEndsStepsWithItsOwnWait) {
    struct Case {
        YieldType yield;
        std::vector<float> frame0, frame1, frame2;
    };
    const float f = 1.0f / 64;
    const Case cases[] = {
        // End of frame: the pass's step and a second one at the end of the same frame.
        {YieldType::Update, {f, 2 * f}, {3 * f}, {4 * f}},
        // Next frame: one step a frame.
        {YieldType::Null, {f}, {2 * f}, {3 * f}},
        // Fixed step (0.02 s each, none due in frame 1 at 1/64 s a frame).
        {YieldType::FixedUpate, {f}, {}, {f + 0.02f}},
    };
    for (const Case& c : cases) {
        TweenWorld w(c.yield);
        Trace t;
        ZestTween::TweenAlpha(1, t.Record());
        w.Frames(3);
        EXPECT_EQ(ValuesIn(t, 0), c.frame0) << int(c.yield);
        EXPECT_EQ(ValuesIn(t, 1), c.frame1) << int(c.yield);
        ASSERT_EQ(ValuesIn(t, 2).size(), c.frame2.size()) << int(c.yield);
        for (size_t i = 0; i < c.frame2.size(); ++i) EXPECT_FLOAT_EQ(ValuesIn(t, 2)[i], c.frame2[i]);
        w.Frames(80);
        EXPECT_EQ(t.Last(), 1.0f) << int(c.yield);
    }
}

TEST(ZestTweenYield, NullKeepsTheWaitChosenByAnEarlierRefresh) {
    TweenWorld w(YieldType::Update);
    w.zt->yieldType = YieldType::Null;
    w.zt->Refresh();
    Trace t;
    ZestTween::TweenAlpha(1, t.Record());
    w.Frames(1);
    EXPECT_EQ(ValuesIn(t, 0).size(), 2u);  // still ends its steps at the end of the frame
}

TEST_F(TweenFixture, PassStartsDurationsInFirstScheduledOrderGroupBeforeSingles) {
    std::string calls;
    auto note = [&calls](char c) { return ValueCallback<float>::Free([&calls, c](float) { calls += c; }); };
    ZestTween::TweenAlpha(1, note('A'));
    ZestTween::TweenAlpha(0.5f, note('B'));
    ZestTween::TweenAlpha(1, note('D'))->startDelay = 0.25f;
    ZestTween::TweenAlpha(1, note('C'));
    Frames(1);
    // The pass: duration 1 (its group run A, C, then the single run D), then duration 0.5.
    EXPECT_EQ(calls.substr(0, 4), "ACDB");
}

TEST_F(TweenFixture, DelayTestUsesTheSumOfBothDelays) {
    struct Case {
        float startDelay, loopDelay;
        bool grouped;
        float firstValue;  // the first step: 0 while a start delay holds
    };
    const Case cases[] = {
        {0.5f, -0.5f, true, 1.0f / 64},  // cancel out: group run, neither delay applied
        {0, 0, true, 1.0f / 64},
        {0.25f, 0, false, 0},
        {0, 0.25f, false, 1.0f / 64},  // a single run, but no start delay to hold
    };
    for (const Case& c : cases) {
        Trace reference, probe;
        ZestTween::TweenAlpha(1, reference.Record());
        auto t = ZestTween::TweenAlpha(1, probe.Record());
        t->startDelay = c.startDelay;
        t->loopDelay = c.loopDelay;
        const size_t before = Sequences::RunningCount();
        Frames(1);
        EXPECT_EQ(Sequences::RunningCount() - before, c.grouped ? 1u : 2u) << c.startDelay << " " << c.loopDelay;
        ASSERT_FALSE(probe.steps.empty());
        EXPECT_EQ(probe.steps.front().second, c.firstValue) << c.startDelay << " " << c.loopDelay;
        zt->Refresh();
    }
}

TEST_F(TweenFixture, UndelayedNewerTweenTakesTheKeyWithoutStoppingTheOlderRun) {
    Transform* t = MakeTransform("T");
    auto older = ZestTweenExtensions::TweenPosition(t, Vector3{10, 0, 0}, 1, 0);
    RunThrough(15);
    auto newer = ZestTweenExtensions::TweenPosition(t, Vector3{0, 10, 0}, 0.25f, 0);
    RunThrough(16);
    EXPECT_TRUE(older->isPlaying);
    EXPECT_EQ(zt->GetActiveTween(older->GetTweenId()), newer);
    RunThrough(35);  // the newer one ended at frame 30; the older run still writes its path
    EXPECT_TRUE(older->isPlaying);
    EXPECT_EQ(t->position().y, 0.0f);
    const float x = t->position().x;
    RunThrough(36);
    EXPECT_GT(t->position().x, x);
    RunThrough(70);
    EXPECT_EQ(t->position(), (Vector3{10, 0, 0}));
    EXPECT_EQ(zt->GetActiveTween(older->GetTweenId()), newer);  // finished, still registered
}

TEST_F(TweenFixture, DelayedNewerTweenStopsTheOlderOneWhenItsRunStarts) {
    Transform* t = MakeTransform("T");
    auto older = ZestTweenExtensions::TweenPosition(t, Vector3{10, 0, 0}, 1, 0);
    RunThrough(15);
    auto newer = ZestTweenExtensions::TweenPosition(t, Vector3{0, 10, 0}, 0.25f, 0.25f);
    EXPECT_TRUE(older->isPlaying);  // scheduling alone stops nothing
    RunThrough(16);
    EXPECT_FALSE(older->isPlaying);
    const Vector3 held = t->position();
    RunThrough(25);  // inside the newer one's start delay: held where it was at its call
    EXPECT_EQ(t->position(), held);
}

TEST(ZestTweenLoops, LoopsCountRunsInAll) {
    struct Case {
        int loops;
        int runs;  // -1: still running after the window
        int loopsAfter;
    };
    const Case cases[] = {{0, 1, 0}, {1, 1, 0}, {3, 3, 0}, {-2, 1, -3}, {-1, -1, -1}};
    for (bool single : {false, true}) {
        for (const Case& c : cases) {
            TweenWorld w;
            Counter ends;
            auto t = ZestTween::TweenAlpha(0.25f, {});
            t->SetLoops(c.loops, 0, true)->SetCallback(ends.Make(), 1);
            if (single) t->startDelay = 1.0f / 16;
            w.Frames(300);  // about 16 runs' worth
            const std::string what = std::to_string(c.loops) + (single ? " single" : " group");
            if (c.runs < 0) {
                EXPECT_GT(ends.count, 5) << what;
            } else {
                EXPECT_EQ(ends.count, c.runs) << what;
            }
            EXPECT_EQ(t->loops, c.loopsAfter) << what;
        }
    }
}

TEST_F(TweenFixture, CallbackFiresInTheStepThatReachesOneAndTheRestartFollowsOneWaitLater) {
    Counter ends;
    Trace trace;
    ZestTween::TweenAlpha(0.25f, trace.Record())->SetLoops(2, 0, true)->SetCallback(ends.Make(), 1);
    RunThrough(40);
    // First run: 16 steps, the last in frame 14. The loop decision at the end of frame 15
    // queues it again; the pass of frame 16 starts the second run, which ends in frame 30.
    EXPECT_EQ(ends.frames, (std::vector<int>{14, 30}));
    EXPECT_EQ(trace.CountInFrame(15), 0);
    EXPECT_EQ(ValuesIn(trace, 16), (std::vector<float>{1.0f / 16, 2.0f / 16}));
}

TEST_F(TweenFixture, LoopDelayHoldsTheEndAndEveryLoopWaitsItsStartDelayAgain) {
    Trace trace;
    auto t = ZestTween::TweenAlpha(1, trace.Record());
    t->startDelay = 0.5f;
    t->SetLoops(-1, 0.5f, false);
    RunThrough(200);
    // Start delay: frames 0..30 hold 0. Move: frames 31..94. Loop delay: frames 95..126
    // hold 1. The end of frame 127 queues the restart; the pass of frame 128 begins loop 2.
    EXPECT_EQ(trace.FirstFrameAbove(0), 31);
    for (int f = 0; f <= 30; ++f)
        for (float v : ValuesIn(trace, f)) EXPECT_EQ(v, 0.0f) << f;
    EXPECT_EQ(ValuesIn(trace, 94).back(), 1.0f);
    for (int f = 95; f <= 126; ++f) EXPECT_EQ(ValuesIn(trace, f), (std::vector<float>{1.0f})) << f;
    EXPECT_EQ(trace.CountInFrame(127), 0);
    EXPECT_EQ(ValuesIn(trace, 128), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(ValuesIn(trace, 159).front(), 1.0f / 64);  // loop 2 moves after its own start delay
}

TEST_F(TweenFixture, LoopRestartIsCalledOffByStopOrByANewerTweenDuringTheLoopDelay) {
    // A 0.25 s run with a 0.5 s loop delay: it moves in frames 0..14, holds 15..46, and the
    // end of frame 47 decides the restart.
    for (bool byNewer : {false, true}) {
        TweenWorld w;
        Transform* t = w.MakeTransform("T");
        auto looping = ZestTweenExtensions::TweenPosition(t, Vector3{10, 0, 0}, 0.25f, 0);
        looping->SetLoops(-1, 0.5f, false);
        const TweenKey key = looping->GetTweenId();
        w.RunThrough(20);
        std::shared_ptr<ZestTweener> newer;
        if (byNewer) newer = ZestTweenExtensions::TweenPosition(t, Vector3{0, 5, 0}, 0.25f, 0);
        else looping->Stop();
        w.RunThrough(40);
        if (byNewer) {
            EXPECT_EQ(w.zt->GetActiveTween(key), newer);
            EXPECT_EQ(t->position(), (Vector3{10, 0, 0}));  // the newer one ended; the delay holds the end
        }
        w.RunThrough(47);
        EXPECT_EQ(w.zt->GetActiveTween(key), nullptr);  // removed at the end of the delay, whoever held it
        EXPECT_EQ(w.zt->QueuedTweenCount(), 0u);
        EXPECT_EQ(looping->isPlaying, byNewer);
        const Vector3 p = t->position();
        w.Frames(60);
        EXPECT_EQ(t->position(), p);  // never restarted
        EXPECT_FALSE(w.zt->IsEnabled());  // nothing registered or queued: the pass is off
    }
}

TEST_F(TweenFixture, TweenScheduledDuringThePassWalkStartsAtTheNextPass) {
    Trace first, second, fromCallback;
    bool scheduled = false;
    auto t = ZestTween::TweenAlpha(0.5f, first.Record());
    t->SetCallback(Callback::Free([&] {
                       if (scheduled) return;
                       scheduled = true;
                       ZestTween::TweenAlpha(0.5f, fromCallback.Record());
                   }),
                   0);
    ZestTween::TweenAlpha(0.25f, second.Record());  // a later key of the same walk
    Frames(1);
    EXPECT_TRUE(scheduled);
    EXPECT_EQ(ValuesIn(second, 0).size(), 2u);  // the walk went on
    EXPECT_TRUE(fromCallback.steps.empty());
    EXPECT_EQ(zt->QueuedTweenCount(), 1u);
    Frames(1);
    EXPECT_EQ(ValuesIn(fromCallback, 1), (std::vector<float>{1.0f / 32, 2.0f / 32}));
}

TEST_F(TweenFixture, RefreshFromACallbackDuringTheWalkDropsTheRestOfTheWalk) {
    Trace rest;
    ZestTween::TweenAlpha(0.5f, {})->SetCallback(Callback::Free([&] { zt->Refresh(); }), 0);
    ZestTween::TweenAlpha(0.25f, rest.Record());
    Frames(3);
    EXPECT_TRUE(rest.steps.empty());
    EXPECT_EQ(zt->ActiveTweenCount(), 0u);
}

TEST_F(TweenFixture, DestroyedTargetIsSkippedQuietlyAndTheOtherRunsGoOn) {
    LogCapture log;
    Transform* gone = MakeTransform("Gone");
    Transform* kept = MakeTransform("Kept");
    Counter goneEnd, keptEnd;
    ZestTweenExtensions::TweenPosition(gone, Vector3{10, 0, 0}, 0.5f, 0)->SetCallback(goneEnd.Make(), 1);
    ZestTweenExtensions::TweenPosition(kept, Vector3{10, 0, 0}, 0.5f, 0)->SetCallback(keptEnd.Make(), 1);
    Trace other;
    ZestTween::TweenAlpha(0.5f, other.Record())->startDelay = 0.1f;
    // The object it moves towards is destroyed: the follower stops where it was.
    Transform* follower = MakeTransform("Follower");
    Transform* leader = MakeTransform("Leader", {0, 10, 0});
    ZestTweenExtensions::TweenPosition(follower, leader, 0.5f, 0);
    Frames(5);
    scene.Destroy(gone->GetGameObject());
    scene.Destroy(leader->GetGameObject());
    const Vector3 followerAt = follower->position();
    Frames(60);
    EXPECT_EQ(follower->position(), followerAt);
    EXPECT_EQ(kept->position(), (Vector3{10, 0, 0}));
    EXPECT_EQ(keptEnd.count, 1);
    EXPECT_EQ(goneEnd.count, 0);
    EXPECT_EQ(other.Last(), 1.0f);
    EXPECT_TRUE(log.Lines().empty());
}

// A group run eases each curve once per step; every tweener must still get its own curve's
// value: many curves in turn (more than a step keeps at hand), the linear one among them,
// and a curve whose keys a callback changes in the middle of a step.
TEST_F(TweenFixture, TweenersOfOneGroupRunEachGetTheirOwnCurvesValue) {
    constexpr int kCurves = 11;
    std::vector<std::shared_ptr<AnimationCurve>> curves;
    for (int c = 0; c < kCurves; ++c)
        curves.push_back(std::make_shared<AnimationCurve>(
            std::vector<Keyframe>{{0, 0, 0, 0}, {0.5f, 0.1f * float(c), 0, 0}, {1, 1, 0, 0}}));
    std::vector<Trace> traces(3 * kCurves + 1);
    std::vector<std::shared_ptr<ZestTweener>> tweens;
    for (size_t i = 0; i < traces.size(); ++i) {
        auto t = ZestTween::TweenFloat(0, 10, 0.5f, traces[i].Record());
        if (i % (kCurves + 1) != kCurves) t->SetCurve(curves[i % (kCurves + 1)]);  // else linear
        tweens.push_back(t);
    }
    // Halfway through, the first tweener's callback lifts the middle key of curve 0: every
    // later tweener on curve 0 sees it in the same step.
    tweens[0]->SetCallback(Callback::Free([&] { curves[0]->SetKeys({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}}); }),
                           0.5f);
    RunThrough(40);

    std::vector<float> alphas;
    for (auto& [frame, v] : traces[kCurves].steps) alphas.push_back(v / 10);  // the linear one's progress
    ASSERT_EQ(alphas.size(), 32u);
    for (size_t i = 0; i < traces.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(traces[i].steps.size(), alphas.size());
        const size_t c = i % (kCurves + 1);
        for (size_t k = 0; k < alphas.size(); ++k) {
            const float alpha = alphas[k];
            float e = alpha;
            if (c != kCurves) {
                AnimationCurve before({{0, 0, 0, 0}, {0.5f, 0.1f * float(c), 0, 0}, {1, 1, 0, 0}});
                const bool changed = c == 0 && (alpha > 0.5f || (alpha == 0.5f && i > 0));
                e = changed ? curves[0]->Evaluate(alpha) : before.Evaluate(alpha);
            }
            EXPECT_FLOAT_EQ(traces[i].steps[k].second, 10 * e) << "step " << k;
        }
    }
}

// What a group run's step reads of a tweener may change at any moment, also from the
// value callback of another tweener of the same run in the middle of a step: the change
// reaches a tweener not yet stepped in this step, and one already stepped from its next
// step on. The run: a clock counting steps, an actor before the probe, the probe (0 to 32
// over 32 steps, so its value at step k is k; its callback fires at 0.125, in step 4), an
// actor after it. The acting one edits the probe in step 8.
TEST_F(TweenFixture, EditsInTheMiddleOfAGroupStepReachTheTweenersNotYetStepped) {
    struct Case {
        const char* what;
        std::function<void(ZestTweener& probe, GameObject* owner, const Callback& fire)> edit;
        int lastStep;                // the probe's last step with a value
        int curvedFrom;              // from this step on it follows the flat curve (0: never)
        std::vector<int> firesAt;    // steps in which its callback fired
    };
    auto flat = std::make_shared<const AnimationCurve>(std::vector<Keyframe>{{0, 0.5f, 0, 0}, {1, 0.5f, 0, 0}});
    const Case cases[] = {
        {"Stop", [](ZestTweener& p, GameObject*, const Callback&) { p.Stop(); }, 8, 0, {4}},
        {"isPlaying", [](ZestTweener& p, GameObject*, const Callback&) { p.isPlaying = false; }, 8, 0, {4}},
        {"curve", [&](ZestTweener& p, GameObject*, const Callback&) { p.curve = flat; }, 32, 9, {4}},
        {"SetCallback re-arms", [](ZestTweener& p, GameObject*, const Callback& f) { p.SetCallback(f, 0.25f); }, 32,
         0, {4, 9}},
        {"callbackAlpha alone does not",
         [](ZestTweener& p, GameObject*, const Callback&) { p.callbackAlpha = 0.75f; }, 32, 0, {4}},
        {"owner destroyed", [&](ZestTweener&, GameObject* o, const Callback&) { scene.Destroy(o); }, 8, 0, {4}},
    };
    for (bool before : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (before ? ", from before the probe" : ", from after it"));
            GameObject* owner = GameObject::Create("Owner");
            const Ref<GameObject> ownerRef(owner);
            int step = 0;
            std::vector<std::pair<int, float>> values;
            std::vector<int> fires;
            std::shared_ptr<ZestTweener> probe;
            const Callback fire = Callback::Free([&] { fires.push_back(step); });
            auto actor = [&](bool acting) {
                return ValueCallback<float>::Free([&, acting](float) {
                    if (acting && step == 8) c.edit(*probe, owner, fire);
                });
            };
            ZestTween::TweenFloat(0, 32, 0.5f, ValueCallback<float>::Free([&](float) { ++step; }));
            ZestTween::TweenFloat(0, 32, 0.5f, actor(before));
            probe = ZestTween::TweenFloat(0, 32, 0.5f, ValueCallback<float>::Lambda(owner, [&](float v) {
                                              values.emplace_back(step, v);
                                          }));
            probe->SetCallback(fire, 0.125f);
            ZestTween::TweenFloat(0, 32, 0.5f, actor(!before));
            Frames(40);
            // Acting before the probe in step 8 reaches it in that step.
            const int shift = before ? 1 : 0;
            const int lastStep = c.lastStep == 32 ? 32 : c.lastStep - shift;
            std::vector<int> firesAt = c.firesAt;
            for (size_t k = 1; k < firesAt.size(); ++k) firesAt[k] -= shift;
            ASSERT_EQ(values.size(), size_t(lastStep));
            for (auto [k, v] : values) {
                const bool curved = c.curvedFrom != 0 && k >= c.curvedFrom - shift;
                EXPECT_EQ(v, curved ? 16.0f : float(k)) << "step " << k;
            }
            EXPECT_EQ(fires, firesAt);
            zt->Refresh();
            if (GameObject* left = ownerRef.Get()) scene.Destroy(left);
        }
    }
}

TEST_F(TweenFixture, TweenerWithoutCurveFailsAloneAndIsLoggedOnce) {
    LogCapture log;
    Trace broken, fine;
    auto t = ZestTween::TweenAlpha(0.5f, broken.Record());
    t->curve = nullptr;
    ZestTween::TweenAlpha(0.5f, fine.Record());
    Frames(40);
    EXPECT_TRUE(broken.steps.empty());
    EXPECT_FALSE(t->isPlaying);
    EXPECT_EQ(fine.Last(), 1.0f);
    EXPECT_EQ(log.Count(LogSeverity::Error), 1);
}

TEST_F(TweenFixture, DurationZeroCompletesInTheFirstStepEvenWithTimeFrozen) {
    Time::SetTimeScale(0);
    Trace trace;
    ZestTween::TweenAlpha(0, trace.Record());
    Frames(3);
    EXPECT_EQ(trace.steps, (Steps{{0, 1.0f}}));
}

TEST_F(TweenFixture, TimeScaleZeroFreezesRunsAndScaledDelaysButNotRealTimeDelays) {
    Time::SetTimeScale(0);
    Trace trace;
    Counter scaled, real;
    ZestTween::TweenAlpha(0.25f, trace.Record());
    ZestTween::DelayedCall(0.25f, scaled.Make(), false);
    ZestTween::DelayedCall(0.25f, real.Make(), true);
    Frames(64);
    for (auto& s : trace.steps) EXPECT_EQ(s.second, 0.0f);
    EXPECT_EQ(scaled.count, 0);
    EXPECT_EQ(real.frames, (std::vector<int>{16}));
    Time::SetTimeScale(1);
    Frames(40);
    EXPECT_EQ(trace.Last(), 1.0f);
    EXPECT_EQ(scaled.count, 1);
}

TEST(ZestTweenDelayedCall, ByFramesCountsWaitsFromTheFrameOfTheCall) {
    struct Case {
        int frames;
        bool fixedTime;
        int firesInFrame;
    };
    // The call is made in frame 1 (from a delayed call's action). End-of-frame waits: a
    // count of 1 fires at the end of frame 1. Fixed steps at 1/64 s a frame: the next one
    // is due in frame 2, the one after in frame 3. At most 0: inside the call.
    const Case cases[] = {{0, false, 1}, {-3, true, 1}, {1, false, 1}, {3, false, 3}, {1, true, 2}, {2, true, 3}};
    for (const Case& c : cases) {
        TweenWorld w;
        w.Frames(1);
        Counter done;
        int countAfterCall = -1;
        ZestTween::DelayedCall(0.0f, Callback::Free([&] {
                                   ZestTween::DelayedCall(c.frames, done.Make(), c.fixedTime);
                                   countAfterCall = done.count;
                               }),
                               false);
        w.Frames(6);
        EXPECT_EQ(countAfterCall, c.frames <= 0 ? 1 : 0) << c.frames;
        EXPECT_EQ(done.frames, (std::vector<int>{c.firesInFrame})) << c.frames << " " << c.fixedTime;
    }
}

TEST_F(TweenFixture, DelayedCallBySecondsRunsOnALaterResumeEvenForZero) {
    Counter zero, half, none;
    ZestTween::DelayedCall(0.0f, zero.Make(), false);
    ZestTween::DelayedCall(0.5f, half.Make(), false);
    ZestTween::DelayedCall(0.0f, Callback(), false);  // no action: nothing to run, nothing breaks
    EXPECT_EQ(zero.count, 0);
    Frames(40);
    EXPECT_EQ(zero.frames, (std::vector<int>{0}));
    EXPECT_EQ(half.frames, (std::vector<int>{32}));
}

TEST_F(TweenFixture, RefreshCancelsRunsDelayedCallsAndQueuedTweens) {
    Transform* moving = MakeTransform("Moving");
    Transform* queued = MakeTransform("Queued");
    Counter late;
    auto run = ZestTweenExtensions::TweenPosition(moving, Vector3{10, 0, 0}, 1, 0);
    ZestTween::DelayedCall(0.5f, late.Make(), false);
    ZestTween::DelayedCall(20, late.Make(), false);
    Frames(10);
    ZestTweenExtensions::TweenPosition(queued, Vector3{10, 0, 0}, 1, 0);
    const Vector3 left = moving->position();
    zt->Refresh();
    Frames(80);
    EXPECT_EQ(moving->position(), left);  // where the last step left it
    EXPECT_TRUE(run->isPlaying);          // not told
    EXPECT_EQ(queued->position(), Vector3{});
    EXPECT_EQ(late.count, 0);
    EXPECT_EQ(zt->ActiveTweenCount(), 0u);
    EXPECT_EQ(Sequences::RunningCount(), 0u);
}

TEST_F(TweenFixture, TweenStoppedBeforeThePassStillRuns) {
    Transform* t = MakeTransform("T");
    auto tween = ZestTweenExtensions::TweenPosition(t, Vector3{10, 0, 0}, 0.25f, 0);
    tween->Stop();
    Frames(20);
    EXPECT_TRUE(tween->isPlaying);
    EXPECT_EQ(t->position(), (Vector3{10, 0, 0}));
}

TEST_F(TweenFixture, FinishedTweenerStaysRegisteredUntilANewerSingleRunStopsItAndItsChildren) {
    Transform* t = MakeTransform("T");
    auto first = ZestTweenExtensions::TweenPosition(t, Vector3{10, 0, 0}, 0.25f, 0);
    auto child = ZestTween::TweenAlpha(1, {});
    child->SetLoops(-1, 0, false);
    first->SetChildTween(child);
    Frames(30);
    EXPECT_EQ(zt->GetActiveTween(first->GetTweenId()), first);
    EXPECT_TRUE(first->isPlaying);
    EXPECT_TRUE(child->isPlaying);
    ZestTweenExtensions::TweenPosition(t, Vector3{0, 0, 0}, 0.25f, 0.1f);
    Frames(1);
    EXPECT_FALSE(first->isPlaying);
    EXPECT_FALSE(child->isPlaying);
    EXPECT_TRUE(first->ChildTweens().empty());
}

TEST_F(TweenFixture, FinishedTweensKeepThePassOn) {
    ZestTween::TweenAlpha(0.25f, {});
    Frames(30);
    EXPECT_EQ(zt->ActiveTweenCount(), 1u);
    EXPECT_TRUE(zt->IsEnabled());
}

TEST_F(TweenFixture, MisuseIsLoggedAndSchedulesNothing) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<ZestTweener>()> make;
        const char* text;
    };
    Transform* t = MakeTransform("T", {1, 2, 3});
    Transform* other = MakeTransform("Other", {5, 5, 5});
    const Case cases[] = {
        {"float without callback", [] { return ZestTween::TweenFloat(0, 1, 1, {}); },
         "FloatTween needs a value callback; it will not be scheduled."},
        {"vector3 without callback", [] { return ZestTween::TweenVector3({}, {}, 1, {}); },
         "Vector3Tween needs a value callback; it will not be scheduled."},
        {"no target", [] { return ZestTweenExtensions::TweenLocalScale(nullptr, Vector3{}, 1, 0); },
         "TransformLocalScaleToVector3 needs a target transform; it will not be scheduled."},
        {"no camera", [&] { return ZestTweenExtensions::TweenPositionScreenSpace(t, other, other, 1, nullptr, 0); },
         "TransformPositionFromTransformPositionToTransformPositionInScreenSpace needs a camera; it will not be "
         "scheduled."},
        {"no tweener", [&] { return zt->ScheduleTween(1, nullptr); }, "ZestTween: ScheduleTween was given no tweener."},
    };
    for (const Case& c : cases) {
        LogCapture log;
        c.make();
        EXPECT_TRUE(log.Contains(c.text)) << c.what;
        EXPECT_EQ(zt->QueuedTweenCount(), 0u) << c.what;
    }
    EXPECT_EQ(t->position(), (Vector3{1, 2, 3}));  // the screen-space one did not move it
}

TEST(ZestTweenWithoutScheduler, ClassLevelCallsAreLoggedAndDoNothing) {
    Scene scene;
    LogCapture log;
    Counter c;
    auto t = ZestTween::TweenAlpha(1, {});
    ZestTween::DelayedCall(0, c.Make(), false);
    ZestTween::DelayedCall(0.0f, c.Make(), false);
    EXPECT_NE(t, nullptr);  // handed back for chaining, unscheduled
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(log.Count(LogSeverity::Error), 3);
}

TEST_F(TweenFixture, RefreshPublishesTheAssetsOwnCurvesAndReportsAMissingSet) {
    auto set = zt->curves;
    EXPECT_EQ(ZestCurves::Breath.get(), &set->breath);
    EXPECT_EQ(ZestCurves::Accelerate.get(), &set->accelerate);
    EXPECT_EQ(ZestCurves::Smooth2x.get(), &set->smooth2x);

    LogCapture log;
    zt->curves = nullptr;
    ZestTween::TweenAlpha(1, {});
    zt->Refresh();
    EXPECT_TRUE(log.Contains("ZestTween: curves is not assigned; the named curves stay unset."));
    EXPECT_EQ(zt->QueuedTweenCount(), 0u);  // steps 1 to 4 still ran
    EXPECT_EQ(ZestCurves::Breath.get(), &set->breath);
}

TEST(ZestTweenRegistration, LoadableFieldsAreRegisteredByName) {
    const TypeInfo* scheduler = TypeRegistry::Find("ZestTween");
    const TypeInfo* curves = TypeRegistry::Find("ZestCurves");
    ASSERT_NE(scheduler, nullptr);
    ASSERT_NE(curves, nullptr);
    std::vector<std::string> names;
    for (auto& f : scheduler->fields) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"curves", "yieldType"}));
    names.clear();
    for (auto& f : curves->fields) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"accelerate", "brake", "smooth", "smooth2x", "bounce", "jump", "punch",
                                               "vibrate", "breath"}));
    EXPECT_TRUE(scheduler->createComponent);
    EXPECT_TRUE(curves->createAsset);
}
