/*
 * Runs the level flow frame by frame and checks in which frame each event and report lands. Build
 * sets the game up, Frames advances the clock, and the calls between two Frames stand for the
 * player's presses or a level's end. The fixture gathers rows of frame number and text, and a row
 * written between frames carries the number of the last frame run. The EventHub test uses the
 * fixture only for its scene and raises events by hand.
 */
#include "FlowFixture.h"

namespace {
using Rows = std::vector<FlowRow>;
}

TEST(GameStateTimeline, DefaultRoadInFrames) {
    FlowFixture f(3);
    f.Build(3, 1);
    f.Frames(3);  // frames 0..2: built in frame 0, the build ends in frame 1
    f.gsm->StartLevel();  // pressed between frames 2 and 3: frame counter reads 2
    EXPECT_FALSE(f.pregame->ActiveSelf());
    f.Frames(2);
    GameStateManager::FinishLevel(false);  // between frames 4 and 5
    f.Frames(2);
    f.gsm->RestartLevel();  // "frame n" = 6 (the counter reads the last frame run)
    f.Frames(5);
    // No "completed 1" row appears, because the restart at frame 6 destroys the level before the
    // report's delay of 0.75 s has passed.
    EXPECT_EQ(f.rows, (Rows{{0, "OnLevelBuilt"},
                            {2, "started 1"},
                            {3, "OnLevelStarted"},
                            {5, "OnLevelCompleted"},
                            {6, "OnLevelDestroyed"},
                            {7, "OnLevelBuilt"},
                            {8, "started 2"},
                            {9, "OnLevelStarted"}}));
    EXPECT_EQ(f.LiveName(), "L2");
}

TEST(GameStateTimeline, WithoutBuildInPregameTheStartBuildsAndStartsTwoFramesLater) {
    FlowFixture f(3);
    f.Build(3, 1, false);
    f.Frames(3);
    EXPECT_EQ(f.levels->CurrentLevel(), nullptr);
    // With nothing built yet, the press builds the level within the call, hence the row at 2; the
    // start follows in frames 3 and 4.
    f.gsm->StartLevel();
    f.Frames(3);
    EXPECT_EQ(f.rows, (Rows{{2, "OnLevelBuilt"}, {3, "started 1"}, {4, "OnLevelStarted"}}));
}

TEST(GameStateTimeline, ReturnToPregameFlags) {
    {
        FlowFixture f(3);
        f.Build(3, 1, true, true);
        f.Frames(2);
        f.gsm->StartLevel();
        f.Frames(2);
        GameStateManager::FinishLevel(false);
        // Drops the first level's rows, so that only what follows the restart is judged.
        f.ClearRows();
        f.gsm->RestartLevel();
        f.Frames(5);
        EXPECT_TRUE(f.pregame->ActiveSelf());
        EXPECT_EQ(f.LiveName(), "L2") << "built behind the pregame panel";
        for (auto& r : f.rows) EXPECT_NE(r.what, "started 2") << "not started until the player presses start";
    }
    {
        FlowFixture f(3);
        f.Build(3, 1, false, true);
        f.Frames(2);
        f.gsm->StartLevel();
        f.Frames(3);
        GameStateManager::FinishLevel(false);
        f.gsm->RestartLevel();
        f.Frames(5);
        EXPECT_TRUE(f.pregame->ActiveSelf());
        EXPECT_EQ(f.levels->CurrentLevel(), nullptr) << "no level behind the pregame panel";
    }
}

TEST(GameStateTimeline, FrameRateFromTheRefreshRatio) {
    struct Case {
        RefreshRate rate;
        int fps;
    } cases[] = {{{60000, 1001}, 59}, {{120, 1}, 120}, {{60, 1}, 60}, {{144, 0}, 60},
                   {{0, 1}, 60},         {{4294967295u, 1}, 1000}, {{1001, 1}, 1000}, {{1, 2}, 1}};
    // The quotient is cut to a whole number and held within 1 to 1000: 60000/1001 is 59.94 and
    // gives 59, 1/2 gives 1. A zero in either place gives 60.
    for (auto& c : cases) EXPECT_EQ(GameStateManager::FrameRateFor(c.rate), c.fps);
    FlowFixture f(1);
    // Must come before Build, because set-up derives the target frame rate from it.
    Application::SetDisplayRefreshRate({120, 1});
    f.Build(1, 1);
    EXPECT_EQ(Application::TargetFrameRate(), 120);
    // The display rate is static state, so it is put back for the tests that follow.
    Application::SetDisplayRefreshRate({60, 1});
}

TEST(GameStateTimeline, InterfaceInputIsAddedOnlyWhenMissing) {
    FlowFixture f(1);
    f.Build(1, 1);
    std::vector<EventSystem*> systems;
    f.scene.FindObjectsOfType<EventSystem>(systems);
    EXPECT_EQ(systems.size(), 1u);
    FlowFixture g(1);
    GameObject::Create("UI")->AddComponent<EventSystem>();
    g.Build(1, 1);
    systems.clear();
    g.scene.FindObjectsOfType<EventSystem>(systems);
    EXPECT_EQ(systems.size(), 1u);
}

TEST(EventHub, SnapshotOnRaiseAndLastMatchingEntryRemoved) {
    FlowFixture f(0);
    struct Listener : Component {
        int calls = 0;
        void Handler() {
            ++calls;
            // A newly made callback finds the entry, so entries match by object and method.
            EventManager::UnsubscribeOnLevelStarted(Callback::Member(this, &Listener::Handler));
        }
    };
    auto* l = GameObject::Create("L")->AddComponent<Listener>();
    Callback cb = Callback::Member(l, &Listener::Handler);
    EventManager::SubscribeOnLevelStarted(cb);
    EventManager::SubscribeOnLevelStarted(cb);
    // The raise walks a snapshot. On the live list, the first call would remove the second entry
    // and the count would stop at 1.
    EventManager::RaiseOnLevelStarted();
    EXPECT_EQ(l->calls, 2) << "both entries called in the raise that removes them";
    EventManager::RaiseOnLevelStarted();
    EXPECT_EQ(l->calls, 2);
    EventManager::UnsubscribeOnLevelStarted(cb);  // never subscribed now: nothing changes
    EXPECT_EQ(EventManager::SubscriberCount("OnLevelStarted"), 0u);
}
