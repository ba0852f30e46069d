/*
 * Runs coroutines on a component under a fixed 1/60 s clock and checks the frame in which each
 * kind of wait resumes. The sequences in Host append a label and the current frame number to its
 * log, which the timing tests compare with an expected list. The first RunFrame is frame 0, so a
 * sequence started after Frames(1) still logs 0 and the next frame run is 1. The later tests check
 * that stopping, deactivating and destroying leave no sequence running.
 */
#include "Recorder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {
struct Host : Component {
    std::vector<std::pair<std::string, int>> log;
    void Mark(std::string s) { log.emplace_back(std::move(s), Time::FrameCount()); }

    Sequence NextFrameFromStart() {
        Mark("begin");
        co_await Wait::NextFrame();
        Mark("resumed");
    }
    void Start() override {
        // Starting here puts the call inside a phase of frame 0, unlike the tests that start
        // sequences between frames.
        if (startNextFrame) StartCoroutine(NextFrameFromStart());
    }
    bool startNextFrame = false;

    Sequence EndOfFrame() {
        Mark("begin");
        co_await Wait::EndOfFrame();
        Mark("end1");
        co_await Wait::EndOfFrame();
        Mark("end2");
    }
    Sequence Child() {
        Mark("child");
        co_await Wait::NextFrame();
        Mark("child-end");
    }
    Sequence Parent() {
        Mark("parent");
        // The child runs up to its own first wait inside this co_await, so "parent" and "child"
        // share a frame number.
        co_await Child();
        Mark("parent-after");
        co_await Child();
        Mark("parent-end");
    }
    Sequence Instant() {
        Mark("instant");
        // The co_return makes this function a coroutine although it never waits.
        co_return;
    }
    Sequence ParentOfInstant() {
        co_await Instant();
        Mark("after-instant");
    }
    Sequence Seconds(double s) {
        co_await Wait::Seconds(s);
        Mark("seconds");
    }
    Sequence Real(double s) {
        co_await Wait::RealSeconds(s);
        Mark("real");
    }
    Sequence Fixed() {
        co_await Wait::FixedStep();
        Mark("fixed");
        co_await Wait::FixedStep();
        Mark("fixed2");
    }
    // Never ends by itself, so a handle that reports it as not running proves that something
    // stopped it.
    Sequence Forever() {
        for (;;) {
            co_await Wait::NextFrame();
            Mark("tick");
        }
    }
};

using Marks = std::vector<std::pair<std::string, int>>;
}  // namespace

TEST(Sequence, NextFrameWaitFromFirstFramePhaseResumesInFrameOne) {
    CoreFixture f;
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    // Must be set before the first frame, because Start reads it there.
    h->startNextFrame = true;
    f.Frames(3);
    EXPECT_EQ(h->log, (Marks{{"begin", 0}, {"resumed", 1}}));
}

TEST(Sequence, EndOfFrameWaitResumesInItsOwnFrame) {
    CoreFixture f;
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    f.Frames(1);
    h->StartCoroutine(h->EndOfFrame());  // between frames: frame counter still 0
    f.Frames(2);
    EXPECT_EQ(h->log, (Marks{{"begin", 0}, {"end1", 1}, {"end2", 2}}));
}

TEST(Sequence, NestedSequencesResumeTheParentInTheFrameTheChildEnds) {
    CoreFixture f;
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    f.Frames(1);
    h->StartCoroutine(h->Parent());
    // One child wait costs one frame: started at 0, the first child ends in 1, the second starts
    // in 1 and ends in 2. The third frame would show any extra resume.
    f.Frames(3);
    EXPECT_EQ(h->log, (Marks{{"parent", 0}, {"child", 0}, {"child-end", 1}, {"parent-after", 1}, {"child", 1},
                           {"child-end", 2}, {"parent-end", 2}}));
}

TEST(Sequence, ANestedSequenceThatEndsAtOnceDoesNotCostAFrame) {
    CoreFixture f;
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    f.Frames(1);
    h->StartCoroutine(h->ParentOfInstant());
    // No frame runs after the start, so both marks must have been made inside StartCoroutine.
    EXPECT_EQ(h->log, (Marks{{"instant", 0}, {"after-instant", 0}}));
}

struct WaitCase {
    const char* name;
    double seconds;
    bool real;
    float timeScale;
    int expectedFrame;  // -1: never within the run
};

class SecondsWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(SecondsWait, ResumesInTheFirstFrameWhoseClockHasAdvancedEnough) {
    const WaitCase& c = GetParam();
    CoreFixture f;
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    Time::SetTimeScale(c.timeScale);
    f.Frames(1);  // started after frame 0, at clock 0
    h->StartCoroutine(c.real ? h->Real(c.seconds) : h->Seconds(c.seconds));
    // Covers frames 1 to 30, twice the longest expected wait of 15, so an empty log means the wait
    // did not end.
    f.Frames(30);
    int frame = h->log.empty() ? -1 : h->log[0].second;
    EXPECT_EQ(frame, c.expectedFrame);
}

// At half speed a frame adds 1/120 s of scaled time, so 0.1 s takes twelve frames instead of six.
// A real-time wait ignores the scale and still takes six at scale zero.
INSTANTIATE_TEST_SUITE_P(
    Table, SecondsWait,
    ::testing::Values(WaitCase{"tenth", 0.1, false, 1, 6},        // 0.1 s at 1/60 is six frames
                      WaitCase{"zero", 0.0, false, 1, 1},         // a later resume, never inside the call
                      WaitCase{"quarter", 0.25, false, 1, 15},
                      WaitCase{"scaleZero", 0.1, false, 0, -1},   // scaled time stands still
                      WaitCase{"realAtScaleZero", 0.1, true, 0, 6},
                      WaitCase{"halfSpeed", 0.1, false, 0.5f, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sequence, FixedStepWaitsResumeInTheFollowingFixedSteps) {
    CoreFixture f;
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    f.Frames(1);
    h->StartCoroutine(h->Fixed());
    // Frame 1 brings the clock to about 0.017 s, too early for a step at 0.02. Frame 2 reaches
    // 0.033 and frame 3 reaches 0.05, so each lets one more step run.
    f.Frames(5);
    // Fixed steps at 0.02 (frame 2) and 0.04 (frame 3).
    EXPECT_EQ(h->log, (Marks{{"fixed", 2}, {"fixed2", 3}}));
}

TEST(Sequence, StopAllDeactivationAndDestructionEndSequences) {
    CoreFixture f;
    auto* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    f.Frames(1);
    Coroutine c = h->StartCoroutine(h->Forever());
    f.Frames(2);
    EXPECT_TRUE(c.IsRunning());
    go->SetActive(false);
    EXPECT_FALSE(c.IsRunning()) << "deactivating stops the object's sequences";
    // The object must be active again first, since an inactive one refuses to start a sequence.
    go->SetActive(true);
    c = h->StartCoroutine(h->Forever());
    h->StopAllCoroutines();
    EXPECT_FALSE(c.IsRunning());
    c = h->StartCoroutine(h->Forever());
    f.scene.Destroy(go);
    EXPECT_FALSE(c.IsRunning());
    // This count is not tied to one handle, so it also catches a sequence left over from the
    // earlier starts.
    EXPECT_EQ(Sequences::RunningCount(), 0u);
    // Frames after the destruction would resume any sequence still scheduled on the destroyed
    // object.
    f.Frames(2);
}

TEST(Sequence, ASequenceThatDeactivatesItsOwnObjectStopsSafely) {
    CoreFixture f;
    struct SelfStopper : Component {
        int after = 0;
        Sequence Run() {
            co_await Wait::NextFrame();
            GetGameObject()->SetActive(false);
            ++after;  // still runs up to the next wait, then the frame is destroyed
            co_await Wait::NextFrame();
            ++after;
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<SelfStopper>();
    f.Frames(1);
    s->StartCoroutine(s->Run());
    // Started at frame 0, the sequence resumes in frame 1 and raises the count to 1. Without the
    // stop it would resume again in frame 2 and reach 2.
    f.Frames(3);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(Sequences::RunningCount(), 0u);
}

TEST(Sequence, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
    CoreFixture f;
    auto* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    go->SetActive(false);
    // Created after the setup, so that the count covers only what the start itself logs.
    LogCapture logs;
    Coroutine c = h->StartCoroutine(h->Forever());
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(logs.Count(LogSeverity::Warning), 1);
}
