#include "FlowFixture.h"
#include "tests/support/LogCapture.h"

namespace {
using Rows = std::vector<FlowRow>;
}

TEST(LevelProgress, FirstRunEverBuildsTheFirstLevel) {
    FlowFixture f(3);
    f.Build(30, 11);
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
    int expectedLevel;
};

class Reconcile : public ::testing::TestWithParam<ReconcileCase> {};

TEST_P(Reconcile, BuildsWithMoreOrFewerLevelsContinueSensibly) {
    const ReconcileCase& c = GetParam();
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
    int expectedLevel;
};

class Completion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(Completion, AdvancesTheProgressAtOnceAndReportsLater) {
    const CompletionCase& c = GetParam();
    FlowFixture f(c.names, {{"level_c", c.names}, {"level", c.level}, {"level_inf", c.levelInf}});
    f.Build(c.names, c.loop);
    f.Frames(2);
    f.ClearRows();
    GameStateManager::FinishLevel(false);
    EXPECT_TRUE(f.win->ActiveSelf()) << "the panel shows when the call returns";
    EXPECT_EQ(LevelManager::InfiniteLevelNumber(), c.levelInf + 1);
    EXPECT_EQ(LevelManager::LevelNumber(), c.expectedLevel);
    f.Frames(50);
    // Finished between frames 1 and 2: the event in frame 2, the report 0.75 s (45 frames) later.
    EXPECT_EQ(f.rows, (Rows{{2, "OnLevelCompleted"}, {46, "completed " + std::to_string(c.levelInf)}}));
}

INSTANTIATE_TEST_SUITE_P(Table, Completion,
                         ::testing::Values(CompletionCase{"middle", 30, 11, 12, 42, 13},
                                           CompletionCase{"last", 30, 11, 30, 30, 11},
                                           CompletionCase{"loopPastTheList", 40, 45, 40, 40, 45}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelProgress, ALoopNumberPastTheListBuildsNothingWithTheErrorLine) {
    FlowFixture f(40, {{"level_c", 40}, {"level", 45}, {"level_inf", 41}});
    LogCapture logs;
    f.Build(40, 45);
    f.Frames(2);
    EXPECT_TRUE(logs.Contains("Prefab name for Level \"45\" is not defined."));
    EXPECT_EQ(f.levels->CurrentLevel(), nullptr);
    EXPECT_TRUE(f.rows.empty()) << "no OnLevelBuilt";
}

TEST(LevelProgress, LevelNumbersBelowOneAreUndefinedToo) {
    FlowFixture f(3);
    LogCapture logs;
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
    EXPECT_EQ(started, 2);
    EXPECT_EQ(failed, 1);
}

TEST(LevelProgress, TestModeCopiesTheLevelLeftInTheScene) {
    FlowFixture f(0);
    auto* placed = GameObject::Create("MyLevel");
    placed->AddComponent<LevelController>();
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
    f.Frames(60);
    for (auto& r : f.rows) EXPECT_NE(r.what.rfind("completed", 0), 0u) << "report at frame " << r.frame;
}

TEST(LevelProgress, OneFinishPerLevel) {
    FlowFixture f(5);
    f.Build(5, 1);
    f.Frames(2);
    f.gsm->StartLevel();
    f.Frames(2);
    GameStateManager::FinishLevel(false);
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
    explicit WriteRecordingStore(std::vector<std::string>& writes) : _writes(writes) {}
    void Set(std::string_view key, int value) override {
        _writes.push_back(std::string(key) + "=" + std::to_string(value));
        MemoryPrefsStore::Set(key, value);
    }
    void SetMany(std::span<const std::pair<std::string_view, int>> values) override {
        std::string write;
        for (auto& [key, value] : values) {
            write += (write.empty() ? "" : " ") + std::string(key) + "=" + std::to_string(value);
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
    writes.clear();
    Prefs::SetStore(std::move(store));
    GameStateManager::FinishLevel(false);
    f.Frames(50);
    EXPECT_EQ(writes, (std::vector<std::string>{"level_inf=3 level=3"}));
}
