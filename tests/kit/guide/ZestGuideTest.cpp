/*
 * Runs guide steps through simulated frames and checks what shows on screen: where the hand is,
 * when it is pressed, what the spot does, and when a step closes. A test builds the level first,
 * opens a step through the static ZestGuide calls, then advances frames and samples the fixture's
 * state after each. Conditions are mostly switches that the test flips, so closing happens in a
 * chosen frame and callback counters tell whether the step's follow-up ran. Steps come either ad
 * hoc, refused while another shows, or from scene markers through EnterState, which replaces the
 * step showing.
 */
#include "GuideFixture.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <string>
#include <vector>

using namespace Zestworks;
using namespace guide_test;

namespace {
// The three messages are matched against captured log text, so rewording one in the guide breaks
// the tests that look for it.
constexpr const char* kNotInitialized =
    "ZestGuide is not initialized. Can't be used before EventManager.OnLevelStarted";
constexpr const char* kInProgress = "Cannot use custom guides while an existing tutorial is in progress";
constexpr const char* kNeedsCondition = "ZestGuide step needs a condition.";

// Frames in which the hand went down or came up, counted from a given frame.
struct HandEdges {
    std::vector<int> presses, releases;
    // Starts as "hand up". A recording that begins while the hand is already down must seed this
    // with true, or its first sample counts as a press.
    bool was = false;
    // Compares with the previous sample only, so it has to be called once after every single
    // frame; a press and release between two samples would leave no trace.
    void Sample(bool pressedNow, int sinceCall) {
        if (pressedNow && !was) presses.push_back(sinceCall);
        if (!pressedNow && was) releases.push_back(sinceCall);
        was = pressedNow;
    }
};

// The frame (counted from the call) lands within two frames of the nominal time: a run
// steps twice in its first frame, and a press's release starts at the next pass.
void ExpectAtSeconds(int frames, double seconds, const char* what) {
    // The tolerance is in frames, not seconds: 0.25 s is nominally frame 16, and 14 to 18 pass.
    EXPECT_NEAR(frames, seconds * kFramesPerSecond, 2.0) << what;
}
}  // namespace

TEST_F(GuideFixture, ClickThisTapsOnTheObjectEverySecondAndFollowsIt) {
    BuildLevel();
    Frames(2);
    Transform* t = MakeTarget("Turner", {1, 2, 0});
    // Set before the call because the breathing takes its low point from the scale found then; the
    // minimum checked at the end is this 0.8.
    spot->GetTransform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    Switch done;
    Counter after;
    // Frame i below is the i-th after the call, ending about i / 64 s after it.
    ZestGuide::ClickThis(t, true, done.Make(), after.Make());

    EXPECT_TRUE(GuideShown());
    EXPECT_TRUE(guide->IsOpen());
    // No frame has run since the call, so a hand placed only by the first tween step would fail
    // here.
    ExpectNear(HandPosition(), ScreenOf(t->position()));  // placed at once
    EXPECT_EQ(spot->GetTransform()->GetParent(), cursor->GetTransform());
    EXPECT_EQ(spot->GetTransform()->GetSiblingIndex(), 0);  // beneath the hands

    HandEdges edges;
    int spotFull = -1;
    std::vector<float> scale;
    for (int i = 1; i <= 3 * kFramesPerSecond; ++i) {
        // Both moves fall while the hand is down: the presses last from about frame 16 to 48 and
        // from 80 to 112. Following the target must therefore not disturb the press.
        const bool move = i == 20 || i == 100;  // in the first loop and in the second
        if (move) t->SetPosition(t->position() + Vector3{0.5f, -1, 0});
        Frames(1);
        // Checked in the very frame of the move, so the hand may not trail its target by a frame.
        if (move) ExpectNear(HandPosition(), ScreenOf(t->position()));
        edges.Sample(HandPressed(), i);
        if (spotFull < 0 && spot->alpha == 1.0f) spotFull = i;
        // The fade takes about 16 frames. The wide bounds allow for the first frame's double step
        // while still catching a spot that jumps straight to full.
        if (i == 8) {  // half-way through the fade
            EXPECT_GT(spot->alpha, 0.2f);
            EXPECT_LT(spot->alpha, 0.8f);
        }
        scale.push_back(spot->GetTransform()->localScale().x);
    }

    // These stop the test on a wrong count, since the loop below indexes three entries of each
    // list.
    ASSERT_EQ(edges.presses.size(), 3u);
    ASSERT_EQ(edges.releases.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // For k = 0, 1, 2 the presses are due near frames 16, 80 and 144, the releases near 48,
        // 112 and 176.
        ExpectAtSeconds(edges.presses[k], k + 0.25, "press");
        ExpectAtSeconds(edges.releases[k], k + 0.75, "release");
    }
    // Exact on purpose: the two-frame tolerance above would let a loop that is one frame too long
    // pass, although it drifts further with each repeat.
    EXPECT_EQ(edges.presses[1] - edges.presses[0], kFramesPerSecond);  // one loop a second
    EXPECT_EQ(edges.presses[2] - edges.presses[1], kFramesPerSecond);
    ExpectAtSeconds(spotFull, 0.25, "spot faded in");

    // The spot breathes from its scale at the call towards 1.25, twice a second.
    std::vector<int> peaks;
    // Index 0 holds frame 1, hence the added one. The threshold is so close to 1.25 that a breath
    // should yield a single frame; two neighbouring hits would give a gap of 1 and fail the period
    // check, which wants about 32.
    for (size_t i = 0; i < scale.size(); ++i)
        if (scale[i] > 1.2499f) peaks.push_back(int(i) + 1);
    ASSERT_GE(peaks.size(), 5u);
    ExpectAtSeconds(peaks[0], 0.25, "first breath peak");
    for (size_t k = 1; k < peaks.size(); ++k) ExpectAtSeconds(peaks[k] - peaks[k - 1], 0.5, "breath period");
    EXPECT_NEAR(*std::min_element(scale.begin(), scale.end()), 0.8f, 0.01f);

    EXPECT_EQ(after.count, 0);
    done.on = true;
    Frames(1);
    EXPECT_EQ(after.count, 1);
    EXPECT_FALSE(GuideShown());
    EXPECT_FALSE(guide->IsOpen());
    EXPECT_FALSE(guide->CursorTween()->isPlaying);
    // The switch is still on, so a guide that went on asking would have raised the count to 11 by
    // now.
    Frames(10);
    EXPECT_EQ(after.count, 1);  // the condition is not asked once closed
}

TEST_F(GuideFixture, HoldingConditionClosesFirstSoItsCallbackCanOpenTheNextStep) {
    BuildLevel();
    Frames(1);
    Transform* first = MakeTarget("First", {1, 0, 0});
    Transform* second = MakeTarget("Second", {-1, 1, 0});
    Switch firstDone, secondDone;
    // The callback below reads this through a reference, and it is filled only after ClickThis
    // returns. That works because the condition is asked in a later frame, not inside the call.
    std::shared_ptr<ZestTweener> firstTween;
    bool closedWhenCalled = false;
    Callback openNext = Callback::Free([&] {
        closedWhenCalled = !guide->IsOpen() && !GuideShown() && !firstTween->isPlaying;
        // Opening from inside the callback works only if the first step is already closed;
        // otherwise this call would be refused as a tutorial in progress.
        ZestGuide::ClickThis(second, true, secondDone.Make(), Callback());
    });
    ZestGuide::ClickThis(first, true, firstDone.Make(), openNext);
    firstTween = guide->CursorTween();
    Frames(20);  // pressed at 0.25 s, its release due at 0.75 s
    ASSERT_TRUE(HandPressed());

    LogCapture log;
    firstDone.on = true;
    Frames(1);
    EXPECT_TRUE(closedWhenCalled);
    EXPECT_EQ(log.Count(LogSeverity::Error), 0);
    EXPECT_TRUE(guide->IsOpen());
    EXPECT_TRUE(GuideShown());
    EXPECT_NE(guide->CursorTween(), firstTween);
    ExpectNear(HandPosition(), ScreenOf(second->position()));

    // The first step's pending release died with it: the hand stays pressed until the new
    // step's own press and release.
    HandEdges edges{{}, {}, true};
    // Counting restarts at the close. The new press makes no edge, because the hand is still down
    // from the first step, so the first edge to expect is a release.
    for (int i = 1; i <= kFramesPerSecond; ++i) {
        Frames(1);
        edges.Sample(HandPressed(), i);
    }
    ASSERT_FALSE(edges.releases.empty());
    // The old release was due at frame 48 of the first step, which is about 27 here. Had it
    // survived, it would show up well before the 48 expected of the new step.
    ExpectAtSeconds(edges.releases[0], 0.75, "first release after the close");

    // No callback: the guide closes and nothing else happens.
    secondDone.on = true;
    Frames(1);
    EXPECT_FALSE(guide->IsOpen());
    EXPECT_FALSE(GuideShown());
    Frames(5);
    EXPECT_FALSE(guide->IsOpen());
}

TEST_F(GuideFixture, AdHocStepWhileOneShowsIsRefusedAndTheFirstGoesOn) {
    BuildLevel();
    Frames(1);
    Transform* first = MakeTarget("First", {1, 0, 0});
    Transform* other = MakeTarget("Other", {-1, -1, 0});
    Switch firstDone, otherDone;
    Counter firstCb, otherCb;
    ZestGuide::ClickThis(first, true, firstDone.Make(), firstCb.Make());
    const std::shared_ptr<ZestTweener> firstTween = guide->CursorTween();

    const std::vector<std::pair<const char*, std::function<void()>>> attempts = {
        {"ClickThis", [&] { ZestGuide::ClickThis(other, true, otherDone.Make(), otherCb.Make()); }},
        {"ClickHere", [&] { ZestGuide::ClickHere({5, 5, 0}, false, otherDone.Make(), otherCb.Make()); }},
        {"DragDrop points", [&] { ZestGuide::DragDrop({0, 0, 0}, {1, 1, 0}, otherDone.Make(), otherCb.Make()); }},
        {"DragDrop objects", [&] { ZestGuide::DragDrop(first, other, otherDone.Make(), otherCb.Make()); }},
    };
    for (const auto& [name, attempt] : attempts) {
        // A fresh capture for each attempt, so that a message logged by an earlier one cannot
        // satisfy this check.
        LogCapture log;
        attempt();
        EXPECT_TRUE(log.Contains(kInProgress)) << name;
        // The same tweener object must still be in charge: a refused call may not even restart the
        // hand's animation.
        EXPECT_EQ(guide->CursorTween(), firstTween) << name;
    }
    otherDone.on = true;
    Frames(3);
    ExpectNear(HandPosition(), ScreenOf(first->position()));
    EXPECT_TRUE(guide->IsOpen());  // the refused steps' condition is not the one asked

    firstDone.on = true;
    Frames(1);
    EXPECT_EQ(firstCb.count, 1);
    EXPECT_EQ(otherCb.count, 0);
}

TEST_F(GuideFixture, DragDropBetweenPointsLoopsEveryTwoSecondsOnPointsConvertedAtTheCall) {
    BuildLevel();
    Frames(1);
    const Vector3 from{-1, -2, 0}, to{2, 1, 0};
    // Converted before the camera moves below, so the later comparisons hold only if the guide
    // also converted at the call.
    const Vector3 fromScreen = ScreenOf(from), toScreen = ScreenOf(to);
    Switch done;
    ZestGuide::DragDrop(from, to, done.Make(), Callback());
    ExpectNear(HandPosition(), fromScreen);
    EXPECT_EQ(spot->GetTransform()->GetParent(), cursor->GetTransform());
    camera->GetTransform()->SetPosition({3, 3, -10});  // no re-conversion

    HandEdges edges;
    std::vector<int> backAtStart;
    // The hand begins at the start point, so only a return after having left it is recorded, not
    // the initial rest.
    bool atStart = true, pressedMidMove = true;
    for (int i = 1; i <= 4 * kFramesPerSecond + 8; ++i) {
        Frames(1);
        edges.Sample(HandPressed(), i);
        const Vector3 hand = HandPosition();
        const bool nowAtStart = Vector3::Distance(hand, fromScreen) < 1e-3f;
        if (nowAtStart && !atStart) backAtStart.push_back(i);
        atStart = nowAtStart;
        // One loop is 128 frames: rest until about 32, move until 96, rest until 128, then jump
        // back. The sampled frames 20, 45 and 110 each lie well inside one of these phases.
        if (i == 20) ExpectNear(hand, fromScreen);  // resting at the start
        if (i == 45) {                              // on the way
            pressedMidMove = HandPressed();
            EXPECT_GT(Vector3::Distance(hand, fromScreen), 1);
            EXPECT_GT(Vector3::Distance(hand, toScreen), 1e-3f);
        }
        if (i == 110) ExpectNear(hand, toScreen);  // resting at the end
        // Ties the release to the arrival: in the frame in which the hand first comes up it must
        // already be at the target, whichever frame within the tolerance that is.
        if (edges.releases.size() == 1 && edges.releases[0] == i) ExpectNear(hand, toScreen);  // as the move ends
    }
    EXPECT_TRUE(pressedMidMove);
    ASSERT_GE(edges.presses.size(), 2u);
    ASSERT_GE(edges.releases.size(), 2u);
    ExpectAtSeconds(edges.presses[0], 0.5, "press as the move starts");
    ExpectAtSeconds(edges.releases[0], 1.5, "release as the move ends");
    ExpectAtSeconds(edges.presses[1], 2.5, "second loop's press");
    ExpectAtSeconds(edges.releases[1], 3.5, "second loop's release");
    ASSERT_FALSE(backAtStart.empty());
    ExpectAtSeconds(backAtStart[0], 2.0, "jump back to the start");
}

TEST_F(GuideFixture, ScenarioStepsThroughItsMarkersSkippingTheDropPoint) {
    // The markers have to exist before the level build, after which the guide reports all four,
    // the drop point included.
    AddMarker(MarkerType::ClickHere, {300, 400, 0}, SpotType::Fixed);
    ZestGuideMarker* drag = AddMarker(MarkerType::DragThis, {1, 2, 0});
    ZestGuideMarker* drop = AddMarker(MarkerType::DropHere, {-1, -2, 0});
    AddMarker(MarkerType::ClickHere, {500, 600, 0}, SpotType::Disabled);
    BuildLevel();
    EXPECT_FALSE(GuideShown());
    EXPECT_EQ(guide->MarkerCount(), 4u);
    EXPECT_FALSE(drag->GetGameObject()->ActiveSelf());  // hidden at run time
    Frames(1);
    // Makes a condition that does not hold, so the steps below change only through EnterState.
    auto never = [] { return Condition::Free([] { return false; }); };

    // Marker 0: a tap at its position, taken as a screen position; the spot stays there.
    ZestGuide::EnterState(never(), Callback());
    EXPECT_TRUE(guide->IsOpen());
    // The state is the index at which the next EnterState looks, not that of the marker showing.
    EXPECT_EQ(guide->CurrentState(), 1);
    ExpectNear(HandPosition(), {300, 400, 0});
    // A fixed spot hangs under the guide instead of the cursor, so it does not travel with the
    // hand.
    EXPECT_EQ(spot->GetTransform()->GetParent(), guide->GetTransform());
    ExpectNear(spot->GetTransform()->position(), {300, 400, 0});
    Frames(kFramesPerSecond / 2);
    EXPECT_TRUE(HandPressed());

    // Marker 1: a drag from it to marker 2, both world positions seen by the main camera.
    ZestGuide::EnterState(never(), Callback());
    // The state now points at the drop marker itself. It is the following call that passes over
    // it, taking the state from 2 to 4.
    EXPECT_EQ(guide->CurrentState(), 2);
    ExpectNear(HandPosition(), ScreenOf(drag->GetTransform()->position()));
    EXPECT_EQ(spot->GetTransform()->GetParent(), cursor->GetTransform());
    // That is 104 frames: past the end of the move near 96 and before the jump back near 128, so
    // the hand is resting on the drop point.
    Frames(kFramesPerSecond * 3 / 2 + 8);
    ExpectNear(HandPosition(), ScreenOf(drop->GetTransform()->position()));

    // Marker 3: the drop point is skipped; its spot fades out.
    ZestGuide::EnterState(never(), Callback());
    EXPECT_EQ(guide->CurrentState(), 4);
    ExpectNear(HandPosition(), {500, 600, 0});
    Frames(kFramesPerSecond / 2);
    EXPECT_EQ(spot->alpha, 0.0f);

    // Past the end: closed, and neither the condition nor the callback is used.
    Counter ran;
    // This condition holds at once, so if the guide had taken it, the callback would have run
    // within the frames below.
    ZestGuide::EnterState(Condition::Free([] { return true; }), ran.Make());
    EXPECT_FALSE(guide->IsOpen());
    EXPECT_FALSE(GuideShown());
    Frames(3);
    EXPECT_EQ(ran.count, 0);
}

TEST_F(GuideFixture, ScenarioStartingWithADropPointShowsTheMarkerAfterIt) {
    AddMarker(MarkerType::DropHere, {10, 10, 0});
    AddMarker(MarkerType::ClickHere, {200, 250, 0});
    BuildLevel();
    Frames(1);
    ZestGuide::EnterState(Condition::Free([] { return false; }), Callback());
    EXPECT_TRUE(guide->IsOpen());
    // One call moves the state by two: the leading drop point has no drag before it and is passed
    // over like any other.
    EXPECT_EQ(guide->CurrentState(), 2);
    ExpectNear(HandPosition(), {200, 250, 0});
}

TEST_F(GuideFixture, LastMarkerThatDragsHasNoDropTargetAndOpensWithoutAHand) {
    AddMarker(MarkerType::ClickHere, {100, 100, 0});
    AddMarker(MarkerType::DragThis, {2, 2, 0}, SpotType::Fixed);
    BuildLevel();
    Frames(1);
    ZestGuide::EnterState(Condition::Free([] { return false; }), Callback());
    Frames(5);
    // Created after the first step opened, so the message can only come from the drag marker.
    LogCapture log;
    ZestGuide::EnterState(Condition::Free([] { return false; }), Callback());
    EXPECT_TRUE(log.Contains("Drop target for marker not found."));
    EXPECT_TRUE(guide->IsOpen());
    EXPECT_FALSE(guide->CursorTween()->isPlaying);  // the previous tap, stopped; no new one
    const Vector3 hand = HandPosition();
    // Two seconds is a whole drag loop, so a drag that had started after all would have moved the
    // hand in this time.
    Frames(2 * kFramesPerSecond);
    ExpectNear(HandPosition(), hand);
    EXPECT_EQ(spot->GetTransform()->GetParent(), guide->GetTransform());  // its spot still shows
    EXPECT_EQ(spot->alpha, 1.0f);
}

TEST_F(GuideFixture, OpeningBeforeAnyLevelBuildOrWithoutAGuideIsRefused) {
    Transform* t = MakeTarget("T", {0, 0, 0});
    Counter ran;
    // Every condition here holds at once, so a step opened by mistake would run its callback and
    // show in the shared counter.
    const std::vector<std::pair<const char*, std::function<void()>>> openers = {
        {"ClickHere", [&] { ZestGuide::ClickHere({1, 1, 0}, false, Condition::Free([] { return true; }), ran.Make()); }},
        {"ClickThis", [&] { ZestGuide::ClickThis(t, true, Condition::Free([] { return true; }), ran.Make()); }},
        {"DragDrop points", [&] { ZestGuide::DragDrop({0, 0, 0}, {1, 0, 0}, Condition::Free([] { return true; }), ran.Make()); }},
        {"DragDrop objects", [&] { ZestGuide::DragDrop(t, t, Condition::Free([] { return true; }), ran.Make()); }},
        {"EnterState", [&] { ZestGuide::EnterState(Condition::Free([] { return true; }), ran.Make()); }},
    };
    auto expectRefused = [&](const char* phase) {
        for (const auto& [name, open] : openers) {
            LogCapture log;
            open();
            EXPECT_TRUE(log.Contains(kNotInitialized)) << phase << ": " << name;
        }
    };
    expectRefused("before the first build");
    EXPECT_FALSE(guide->IsOpen());
    EXPECT_EQ(guide->CurrentState(), 0);

    // The openers are static and can be called with no guide left; they must refuse with the same
    // message. The guide pointer is not used from here on.
    scene.Destroy(guide->GetGameObject());
    Frames(1);
    expectRefused("guide destroyed");
    EXPECT_EQ(ran.count, 0);
}

TEST_F(GuideFixture, StepWithoutAConditionIsNotOpened) {
    AddMarker(MarkerType::ClickHere, {100, 100, 0});
    BuildLevel();
    Frames(1);
    Transform* t = MakeTarget("T", {0, 0, 0});
    {
        LogCapture log;
        ZestGuide::ClickThis(t, true, Condition(), Callback());
        EXPECT_TRUE(log.Contains(kNeedsCondition));
    }
    {
        LogCapture log;
        ZestGuide::EnterState(Condition(), Callback());
        EXPECT_TRUE(log.Contains(kNeedsCondition));
    }
    EXPECT_FALSE(guide->IsOpen());
    EXPECT_FALSE(GuideShown());
    EXPECT_EQ(guide->CurrentState(), 0);  // the scenario did not move on
}

TEST_F(GuideFixture, StepWhoseAskerIsDestroyedClosesWithoutItsCallback) {
    BuildLevel();
    Frames(1);
    GameObject* tutorial = GameObject::Create("Tutorial");
    Transform* t = MakeTarget("T", {1, 1, 0});
    Counter ran;
    // The condition itself stays false and belongs to the tutorial object, so only that object's
    // destruction can end the step. The callback has no such owner and could still run, which
    // makes the zero count below meaningful.
    ZestGuide::ClickThis(t, true, Condition::Lambda(tutorial, [] { return false; }), ran.Make());
    Frames(2);
    scene.Destroy(tutorial);
    Frames(1);
    EXPECT_FALSE(guide->IsOpen());
    EXPECT_FALSE(GuideShown());
    EXPECT_FALSE(guide->CursorTween()->isPlaying);
    EXPECT_EQ(ran.count, 0);

    LogCapture log;
    ZestGuide::ClickThis(t, true, Condition::Free([] { return false; }), Callback());
    EXPECT_EQ(log.Count(LogSeverity::Error), 0);
    EXPECT_TRUE(guide->IsOpen());
}

TEST_F(GuideFixture, LevelBuildWhileAStepShowsClosesItForLaterSteps) {
    AddMarker(MarkerType::ClickHere, {100, 100, 0});
    BuildLevel();
    Frames(1);
    Transform* t = MakeTarget("T", {1, 1, 0});
    Counter ran;
    // The condition already holds, but no frame runs before the build, so it has not been asked
    // when the build closes the step.
    ZestGuide::ClickThis(t, true, Condition::Free([] { return true; }), ran.Make());
    // Both tweeners are kept here so they can still be checked after the build, whatever the guide
    // itself then holds.
    const std::shared_ptr<ZestTweener> tap = guide->CursorTween();
    const std::shared_ptr<ZestTweener> fade = guide->SpotTween();
    BuildLevel();  // the step is still showing
    EXPECT_FALSE(guide->IsOpen());
    EXPECT_FALSE(GuideShown());
    EXPECT_FALSE(tap->isPlaying);
    EXPECT_FALSE(fade->isPlaying);
    Frames(2);
    EXPECT_EQ(ran.count, 0);  // closed by the build, not by its condition

    LogCapture log;
    ZestGuide::ClickThis(t, true, Condition::Free([] { return false; }), Callback());
    EXPECT_EQ(log.Count(LogSeverity::Error), 0);
    EXPECT_TRUE(guide->IsOpen());
    // Replaces the ad hoc step just opened. The hand lands on marker 0, so the scenario is also
    // still at its beginning.
    ZestGuide::EnterState(Condition::Free([] { return false; }), Callback());
    EXPECT_EQ(guide->MarkerCount(), 1u);  // the scenario survived the build
    ExpectNear(HandPosition(), {100, 100, 0});
}
