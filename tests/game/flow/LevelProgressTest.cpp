/*
 * Checks how the stored progress is mended at set-up, advances when a level is finished and
 * decides which level is built. The fixture is given the stored settings first, Build then
 * reconciles them with the length of the level list, and Frames lets the level appear. Three
 * settings work together: "level" picks the level to build, "level_inf" is the running number
 * shown to the player and sent in reports, and "level_c" keeps the list length seen at the last
 * set-up. The tables vary these numbers, while the single tests cover restarts, test mode,
 * repeated finishes and the way the counters are written.
 */
#include "FlowFixture.h"
#include "tests/support/LogCapture.h"

#include <climits>

namespace {
using Rows = std::vector<FlowRow>;
}

TEST(LevelProgress, FirstRunEverBuildsTheFirstLevel) {
    FlowFixture f(3);
    f.Build(30, 11);
    // The default of -5 comes back only when the key is absent, which tells an unwritten setting
    // from a stored number.
    EXPECT_EQ(Prefs::GetInt("level", -5), -5) << "set-up writes no level setting";
    EXPECT_EQ(Prefs::GetInt("level_c", 0), 30);
    EXPECT_EQ(f.label->GetText(), "Level 1");
    f.Frames(2);
    EXPECT_EQ(f.LiveName(), "L1");
    EXPECT_EQ(f.rows, (Rows{{0, "OnLevelBuilt"}}));
}

struct ReconcileCase {
    const char* name;
    int lastCount, count, level, levelInf;
    // After growth, a player already looping goes on at the first added level: from 30 to 40
    // levels, level 14 with level_inf 63 becomes 31, while 25 with 25 stays. After shrinking, a
    // level past the end becomes the last one: 38 of 35 becomes 35.
    int expectedLevel;
};

class Reconcile : public ::testing::TestWithParam<ReconcileCase> {};

TEST_P(Reconcile, BuildsWithMoreOrFewerLevelsContinueSensibly) {
    const ReconcileCase& c = GetParam();
    // No templates are needed, since no frame is run and only the numbers are checked.
    FlowFixture f(0, {{"level_c", c.lastCount}, {"level", c.level}, {"level_inf", c.levelInf}});
    f.Build(c.count, 11);
    EXPECT_EQ(LevelManager::LevelNumber(), c.expectedLevel);
    EXPECT_EQ(LevelManager::InfiniteLevelNumber(), c.levelInf) << "level_inf never changes at set-up";
    EXPECT_EQ(Prefs::GetInt("level_c", 0), c.count);
}

INSTANTIATE_TEST_SUITE_P(Table, Reconcile,
                         ::testing::Values(ReconcileCase{"growLooping", 30, 40, 14, 63, 31},
                                           ReconcileCase{"growNotThereYet", 30, 40, 25, 25, 25},
                                           ReconcileCase{"shrinkPast", 40, 35, 38, 38, 35},
                                           ReconcileCase{"shrinkBefore", 40, 35, 20, 20, 20},
                                           ReconcileCase{"same", 30, 30, 7, 7, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CompletionCase {
    const char* name;
    int names, loop, level, levelInf;
    // The next level is one higher, except after the last one, where the loop number is taken as
    // it stands: 12 gives 13, 30 of 30 gives 11, and 40 of 40 with loop 45 gives 45.
    int expectedLevel;
};

class Completion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(Completion, AdvancesTheProgressAtOnceAndReportsLater) {
    const CompletionCase& c = GetParam();
    FlowFixture f(c.names, {{"level_c", c.names}, {"level", c.level}, {"level_inf", c.levelInf}});
    f.Build(c.names, c.loop);
    f.Frames(2);
    f.ClearRows();
    // The counters advance inside this call, yet the later report carries the number that was
    // completed: for 42 the counter already reads 43 while the row says "completed 42".
    GameStateManager::FinishLevel(false);
    EXPECT_TRUE(f.win->ActiveSelf()) << "the panel shows when the call returns";
    EXPECT_EQ(LevelManager::InfiniteLevelNumber(), c.levelInf + 1);
    EXPECT_EQ(LevelManager::LevelNumber(), c.expectedLevel);
    // Runs frames 2 to 51, which takes the clock past the report due in frame 46.
    f.Frames(50);
    // Finished between frames 1 and 2: the event in frame 2, the report 0.75 s (45 frames) later.
    EXPECT_EQ(f.rows, (Rows{{2, "OnLevelCompleted"}, {46, "completed " + std::to_string(c.levelInf)}}));
}

INSTANTIATE_TEST_SUITE_P(Table, Completion,
                         ::testing::Values(CompletionCase{"middle", 30, 11, 12, 42, 13},
                                           CompletionCase{"last", 30, 11, 30, 30, 11},
                                           CompletionCase{"loopPastTheList", 40, 45, 40, 40, 45}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stored progress that lies outside the list is brought back at set-up with one warning,
// so the player is never left with a level that cannot be built.
struct StoredProgressCase {
    const char* name;
    int lastCount, names, loop, level;
    // Below 1 the level becomes 1. Past the end it becomes the loop number if that lies in the
    // list, otherwise the last level: with 5 levels, 9 becomes 2 for loop 2, and 7 becomes 5 for
    // loop 0.
    int expectedLevel;
    bool warned;
};

class StoredProgress : public ::testing::TestWithParam<StoredProgressCase> {};

TEST_P(StoredProgress, ALevelOutsideTheListBecomesOneThatBuilds) {
    const StoredProgressCase& c = GetParam();
    FlowFixture f(c.names, {{"level_c", c.lastCount}, {"level", c.level}, {"level_inf", 9}});
    // Capturing has to begin before Build, because the warning is logged during set-up.
    LogCapture logs;
    f.Build(c.names, c.loop);
    f.Frames(2);
    EXPECT_EQ(LevelManager::LevelNumber(), c.expectedLevel);
    EXPECT_EQ(LevelManager::InfiniteLevelNumber(), 9);
    EXPECT_EQ(Prefs::GetInt("level_c", 0), c.names);
    EXPECT_EQ(f.LiveName(), "L" + std::to_string(c.expectedLevel));
    // This is part of the message logged when a level number has no prefab name, so its absence
    // shows that the mended number can be built.
    EXPECT_FALSE(logs.Contains("is not defined"));
    EXPECT_EQ(logs.Count(LogSeverity::Warning), c.warned ? 1 : 0);
    if (c.warned) {
        EXPECT_TRUE(logs.Contains("The stored level " + std::to_string(c.level) + " lies outside the " +
                                  std::to_string(c.names) + " levels; level " + std::to_string(c.expectedLevel) +
                                  " is played."));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredProgress,
    ::testing::Values(StoredProgressCase{"zero", 5, 5, 2, 0, 1, true},
                      StoredProgressCase{"negative", 5, 5, 2, -6, 1, true},
                      StoredProgressCase{"smallestInt", 5, 5, 2, INT_MIN, 1, true},
                      StoredProgressCase{"pastTheListLoopInside", 5, 5, 2, 9, 2, true},
                      StoredProgressCase{"loopPastTheList", 40, 40, 45, 45, 40, true},
                      StoredProgressCase{"loopBelowOne", 5, 5, 0, 7, 5, true},
                      // Below -1 the count is damaged: a first run, which leaves the level alone.
                      StoredProgressCase{"damagedCountIsAFirstRun", -7, 5, 2, 3, 3, false},
                      StoredProgressCase{"damagedCountLevelBelowOne", INT_MIN, 5, 2, -6, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelProgress, ALoopNumberPastTheListIsStoredAndMendedAtTheNextStart) {
    FlowFixture f(40, {{"level_c", 40}, {"level", 40}, {"level_inf", 40}});
    f.Build(40, 45);
    f.Frames(2);
    GameStateManager::FinishLevel(false);
    // Completion keeps 45 although the list ends at 40. The "loopPastTheList" row of
    // StoredProgress begins from this very state and ends at level 40.
    EXPECT_EQ(LevelManager::LevelNumber(), 45);
}

// The counters never wrap: at the largest int they stay, and the log says so once.
struct SaturationCase {
    const char* name;
    int names, loop, level, levelInf;
    // Only level_inf is held. The level itself still advances over the two rounds, from 1 to 2 to
    // 3, even when level_inf stands at INT_MAX from the start.
    int expectedLevel, expectedInf;
};

class Saturation : public ::testing::TestWithParam<SaturationCase> {};

TEST_P(Saturation, CompletingAtTheLargestIntKeepsIt) {
    const SaturationCase& c = GetParam();
    FlowFixture f(c.names, {{"level_c", c.names}, {"level", c.level}, {"level_inf", c.levelInf}});
    LogCapture logs;
    f.Build(c.names, c.loop);
    f.Frames(2);
    // The second round completes with level_inf at INT_MAX in both rows. The restart between them
    // is needed because a level accepts one finish only.
    for (int i = 0; i < 2; ++i) {
        GameStateManager::FinishLevel(false);
        EXPECT_EQ(LevelManager::InfiniteLevelNumber(), c.expectedInf);
        f.gsm->RestartLevel();
        f.Frames(4);
    }
    EXPECT_EQ(f.label->GetText(), "Level " + std::to_string(c.expectedInf));
    EXPECT_EQ(LevelManager::LevelNumber(), c.expectedLevel);
    EXPECT_LE(logs.Count(LogSeverity::Warning), 1) << "said once";
}

INSTANTIATE_TEST_SUITE_P(Table, Saturation,
                         ::testing::Values(SaturationCase{"levelInfAtMax", 3, 2, 1, INT_MAX, 3, INT_MAX},
                                           SaturationCase{"levelInfBelowMax", 3, 2, 1, INT_MAX - 1, 3, INT_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelProgress, LevelNumbersBelowOneAreUndefinedToo) {
    FlowFixture f(3);
    LogCapture logs;
    // An empty list has no level to fall back on, so the number stays 1 and the build logs an
    // error message and leaves no current level.
    f.Build(0, 0);  // an empty list
    f.Frames(2);
    EXPECT_TRUE(logs.Contains("Prefab name for Level \"1\" is not defined."));
    EXPECT_EQ(f.levels->CurrentLevel(), nullptr);
}

TEST(LevelProgress, FailThenRestartBuildsTheSameLevelWithTheSameNumbers) {
    FlowFixture f(5, {{"level_c", 5}, {"level", 3}, {"level_inf", 3}});
    f.Build(5, 2);
    f.Frames(2);
    f.gsm->StartLevel();
    f.Frames(2);
    GameStateManager::FinishLevel(true);
    EXPECT_TRUE(f.fail->ActiveSelf());
    EXPECT_FALSE(f.win->ActiveSelf());
    // A full second passes before the restart, so a report delayed by 0.75 s is not lost with the
    // level.
    f.Frames(60);
    f.gsm->RestartLevel();
    f.Frames(4);
    EXPECT_EQ(f.LiveName(), "L3");
    EXPECT_EQ(LevelManager::LevelNumber(), 3);
    EXPECT_EQ(LevelManager::InfiniteLevelNumber(), 3);
    int started = 0, failed = 0;
    for (auto& r : f.rows) {
        if (r.what == "started 3") ++started;
        if (r.what == "failed 3") ++failed;
    }
    // One start comes from the player's press and one from the restart, which goes straight into
    // the level without the pregame panel.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(failed, 1);
}

TEST(LevelProgress, TestModeCopiesTheLevelLeftInTheScene) {
    // Without templates, the object placed in the scene is the only possible source of a level.
    FlowFixture f(0);
    auto* placed = GameObject::Create("MyLevel");
    placed->AddComponent<LevelController>();
    // The last argument turns test mode on. The placed level must exist by now, since set-up looks
    // for it, deactivates it and keeps it as the source of the copies.
    f.Build(3, 1, true, false, true);
    EXPECT_FALSE(placed->ActiveSelf()) << "kept deactivated as the source";
    f.Frames(2);
    EXPECT_EQ(f.LiveName(), "MyLevel");
    EXPECT_EQ(f.label->GetText(), "Test: MyLevel");
    EXPECT_EQ(f.label->color, Color(1, 0, 0, 1));
    f.gsm->StartLevel();
    f.Frames(2);
    GameStateManager::FinishLevel(false);
    f.gsm->RestartLevel();
    f.Frames(4);
    EXPECT_EQ(f.LiveName(), "MyLevel") << "every build copies the same object";
    EXPECT_FALSE(placed->ActiveSelf());
}

TEST(LevelProgress, ALevelLeftInTheSceneIsHiddenOutsideTestMode) {
    FlowFixture f(2);
    auto* placed = GameObject::Create("Leftover");
    placed->AddComponent<LevelController>();
    f.Build(2, 1);
    f.Frames(2);
    EXPECT_FALSE(placed->ActiveSelf());
    EXPECT_EQ(f.LiveName(), "L1");
}

TEST(LevelProgress, ALevelDestroyedWithinThreeQuartersOfASecondSendsNoReport) {
    FlowFixture f(3);
    f.Build(3, 1);
    f.Frames(2);
    f.gsm->StartLevel();
    f.Frames(2);
    GameStateManager::FinishLevel(false);
    f.Frames(30);  // 0.5 s
    f.gsm->RestartLevel();
    // Runs well past the moment the report was due, 15 frames after the restart, so a report that
    // outlived its level would show up.
    f.Frames(60);
    // Searching backwards from position 0 can match only at the very start, so this rejects rows
    // that begin with "completed", whatever number follows.
    for (auto& r : f.rows) EXPECT_NE(r.what.rfind("completed", 0), 0u) << "report at frame " << r.frame;
}

TEST(LevelProgress, OneFinishPerLevel) {
    FlowFixture f(5);
    f.Build(5, 1);
    f.Frames(2);
    f.gsm->StartLevel();
    f.Frames(2);
    GameStateManager::FinishLevel(false);
    // Without the one-finish rule the level would advance to 3 here, and the next call would open
    // the fail panel over the win panel.
    GameStateManager::FinishLevel(false);  // two roots solved close together
    GameStateManager::FinishLevel(true);   // a crash behind the win panel
    EXPECT_EQ(LevelManager::LevelNumber(), 2) << "advanced once";
    EXPECT_FALSE(f.fail->ActiveSelf());
    f.gsm->RestartLevel();
    f.Frames(4);
    GameStateManager::FinishLevel(false);  // the new level may finish again
    EXPECT_EQ(LevelManager::LevelNumber(), 3);
}

TEST(LevelProgress, NoFinishWhileNoLevelIsLive) {
    FlowFixture f(0);
    f.Build(3, 1);  // the templates are missing: nothing is built
    f.Frames(2);
    GameStateManager::FinishLevel(false);
    EXPECT_FALSE(f.win->ActiveSelf());
    EXPECT_EQ(LevelManager::LevelNumber(), 1);
}

namespace {
// Keeps its values in memory and records each write as the store receives it.
class WriteRecordingStore : public MemoryPrefsStore {
public:
    // The list stays with the caller and is held by reference, so it must be alive whenever the
    // store receives a write.
    explicit WriteRecordingStore(std::vector<std::string>& writes) : _writes(writes) {}
    void Set(std::string_view key, int value) override {
        _writes.push_back(std::string(key) + "=" + std::to_string(value));
        MemoryPrefsStore::Set(key, value);
    }
    void SetMany(std::span<const std::pair<std::string_view, int>> values) override {
        std::string write;
        for (auto& [key, value] : values) {
            write += (write.empty() ? "" : " ") + std::string(key) + "=" + std::to_string(value);
            // Calls the base class directly. Going through this class's own Set would record each
            // pair as a write of its own and hide that they arrived together.
            MemoryPrefsStore::Set(key, value);
        }
        _writes.push_back(write);
    }

private:
    std::vector<std::string>& _writes;
};
}  // namespace

// A kill between two writes could keep the new level with the old level_inf (or the reverse);
// one write keeps either both advances or neither.
TEST(LevelProgress, CompletionStoresBothCountersInOneWrite) {
    FlowFixture f(3);
    f.Build(3, 1);
    f.Frames(2);
    std::vector<std::string> writes;
    auto store = std::make_unique<WriteRecordingStore>(writes);
    store->Set("level", 2);
    store->Set("level_inf", 2);
    // Seeding the store went through the recording Set, so those two entries are dropped.
    writes.clear();
    // The store is exchanged after the level was built. Completion reads its counters from the
    // store in place at that moment, so it advances from 2 to 3 rather than from the 1 in use
    // before.
    Prefs::SetStore(std::move(store));
    GameStateManager::FinishLevel(false);
    // Covers the delayed report as well, which must not add a write.
    f.Frames(50);
    EXPECT_EQ(writes, (std::vector<std::string>{"level_inf=3 level=3"}));
}
