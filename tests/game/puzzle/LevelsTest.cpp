// The shipped levels: each is won by its script at every supported frame time, no swing of
// any turner starts touching anything, and wrong taps crash as the level intends.
#include "PuzzleWorld.h"
#include "tests/support/LogCapture.h"
#include "StartTouch.h"
#include "app/levels/LevelAnalysis.h"
#include "app/levels/LevelList.h"
#include "platform/assets/DataFile.h"
#include "platform/assets/Resources.h"

#include <fstream>
#include <sstream>

using namespace puzzle_test;

namespace {
struct LevelScript {
    std::string name;
    int number;  // place in the level list, from 1
};

// The main scene's list. The parameters are made when the test program starts, in every
// process ctest runs, so they hold only the names; each test asks the solver about its own
// level.
std::vector<LevelScript> Scripts() {
    std::vector<LevelScript> out;
    LevelList list;
    std::string error;
    if (!ReadLevelList(Resources::DefaultRoot(), list, error)) return out;
    for (size_t i = 0; i < list.names.size(); ++i) out.push_back({list.names[i], static_cast<int>(i) + 1});
    return out;
}

struct Solved {
    std::vector<PuzzleWorld::Tap> taps;  // the solver's win, a tap each second: every swing,
                                         // root removal and finish step of one tap is over by then
    std::vector<std::string> crashesAtStart;
};

Solved Solve(const LevelScript& script) {
    LevelList list;
    std::string error;
    ReadLevelList(Resources::DefaultRoot(), list, error);
    LevelTarget target{script.name, script.number, list.names, Resources::DefaultRoot(), {}, {}};
    LevelAnalysis a = AnalyseLevel(target, false);
    Solved out{{}, a.figures.crashMovesAtStart};
    for (size_t k = 0; k < a.figures.solution.size(); ++k) out.taps.push_back({0.2 + static_cast<double>(k), a.figures.solution[k]});
    return out;
}

const double kPlayFrameTimes[] = {1.0 / 30, 1.0 / 60, 1.0 / 120, 1.0 / 144};

std::string Describe(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += "\n  " + l;
    return s;
}
}  // namespace

class ShippedLevel : public testing::TestWithParam<LevelScript> {};

TEST_P(ShippedLevel, WonByItsScriptAtEveryFrameTime) {
    const LevelScript& script = GetParam();
    // The tutorial's second turner is tappable only once the guide has seen the first one
    // turn; it is played with the real scene's guide in TutorialLevelRun instead.
    if (script.name == "Tutorial") return;
    const Solved solved = Solve(script);
    ASSERT_FALSE(solved.taps.empty()) << "the solver finds no win";
    for (double dt : kPlayFrameTimes) {
        SCOPED_TRACE(testing::Message() << script.name << " at 1/" << std::lround(1 / dt) << " s");
        LogCapture log;
        PuzzleWorld w({.dt = dt, .levelNumber = script.number});
        w.BootMainScene();
        ASSERT_NE(w.Level(), nullptr);
        EXPECT_EQ(w.Level()->GetGameObject()->GetName(), script.name);
        w.StartLevel();
        w.Play(solved.taps, 3, [&](const PuzzleWorld::Tap& tap) {
            EXPECT_TRUE(StartTouches(*w.FindTurner(tap.object), *w.Level()->GetGameObject()).empty())
                << "before " << tap.object << Describe(StartTouches(*w.FindTurner(tap.object), *w.Level()->GetGameObject()));
            EXPECT_FALSE(w.Level()->isBlocked) << "tap on " << tap.object << " would be ignored";
        });
        EXPECT_TRUE(w.Raised("OnLevelCompleted"));
        EXPECT_FALSE(w.Raised("OnLevelFailed"));
        EXPECT_EQ(PuzzleWorld::Count(w.sounds, "hit"), 0);
        EXPECT_EQ(PuzzleWorld::Count(w.sounds, "rotate"), static_cast<int>(solved.taps.size()));
        EXPECT_EQ(Prefs::GetInt("level"), script.number == static_cast<int>(kLevelNames.size()) ? kLoopLevelNumber : script.number + 1);
        EXPECT_EQ(log.Count(LogSeverity::Error), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

TEST_P(ShippedLevel, NoSwingStartsTouchingAtTheAuthoredPose) {
    PuzzleWorld w({.levelNumber = GetParam().number});
    w.BootMainScene();
    ASSERT_NE(w.Level(), nullptr);
    std::vector<std::string> touches = StartTouchesOfLevel(*w.Level()->GetGameObject());
    EXPECT_TRUE(touches.empty()) << Describe(touches);
    // Every level is playable from a full view of it: all its pieces lie inside the camera's frame.
    w.Frames(1);
    std::vector<BoxCollider*> boxes;
    w.Level()->GetGameObject()->GetComponentsInChildren<BoxCollider>(boxes);
    for (BoxCollider* b : boxes) {
        Vector3 s = w.camera->WorldToScreenPoint(b->WorldCenter());
        EXPECT_TRUE(s.x > 0 && s.x < Screen::Width() && s.y > 0 && s.y < Screen::Height()) << b->GetGameObjectName();
    }
}

// A tap the solver says crashes at the start costs a life in the game.
TEST_P(ShippedLevel, EachCrashTapAtTheStartCrashes) {
    for (const std::string& tap : Solve(GetParam()).crashesAtStart) {
        SCOPED_TRACE(tap);
        PuzzleWorld w({.levelNumber = GetParam().number});
        w.BootMainScene();
        w.StartLevel();
        w.Play({{0.2, tap}}, 0);
        w.RunFor(1.2);
        EXPECT_EQ(PuzzleWorld::Count(w.sounds, "hit"), 1);
        EXPECT_EQ(w.lives->LifeCount(), w.Level()->lifeCount - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(All, ShippedLevel, testing::ValuesIn(Scripts()),
                         [](const testing::TestParamInfo<LevelScript>& i) { return i.param.name; });

// The main scene plays these levels in this order and loops to the first puzzle level.
TEST(ShippedLevels, MainSceneListsThemAndLoopsToTheFirstPuzzleLevel) {
    Json scene;
    std::string error;
    ASSERT_EQ(DataFile::Read(Resources::DefaultRoot() / "Scenes" / "Main.json", "Main", scene, error),
              DataFile::ReadResult::Ok)
        << error;
    const Json* fields = nullptr;
    std::function<void(const Json&)> find = [&](const Json& node) {
        if (node.contains("components"))
            for (const Json& c : node["components"])
                if (c.value("type", "") == "LevelManager") fields = &c["fields"];
        if (node.contains("children"))
            for (const Json& child : node["children"]) find(child);
    };
    for (const Json& o : scene["objects"]) find(o);
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ((*fields)["_levelNames"].get<std::vector<std::string>>(), kLevelNames);
    EXPECT_EQ((*fields)["_loopLevelNumber"].get<int>(), kLoopLevelNumber);
}

// A wrong first tap in the level of two roots: the left root's arm strikes the right
// root's arm, costs one life, turns back and leaves the level as it was.
TEST(ShippedLevels, WrongOrderCrashesAndTheLevelIsStillWon) {
    PuzzleWorld w({.levelNumber = 3});
    w.BootMainScene();
    w.StartLevel();
    Turner* b1 = w.FindTurner("B1");
    Quaternion before = b1->GetTransform()->localRotation();
    w.Play({{0.2, "B1"}}, 0);
    ASSERT_GT(w.When([&] { return PuzzleWorld::Count(w.sounds, "hit") > 0; }), 0);
    EXPECT_TRUE(w.particles->IsPlaying());  // the main scene's hit effect
    EXPECT_LT(w.particles->GetTransform()->position().z, -0.8f);
    w.RunTo(1.4);
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "hit"), 1);
    EXPECT_EQ(w.lives->LifeCount(), 2);
    EXPECT_GT(Quaternion::Dot(before, b1->GetTransform()->localRotation()), 0.99999f);
    EXPECT_FALSE(w.Level()->isBlocked);
    w.Play({{1.5, "P1"}, {2.5, "B1"}});
    EXPECT_TRUE(w.Raised("OnLevelCompleted"));
}

// The chain of three roots at two lives: each wrong first tap costs a life, the second one
// fails the level.
TEST(ShippedLevels, TwoWrongTapsInTheChainFailIt) {
    PuzzleWorld w({.levelNumber = 8});
    w.BootMainScene();
    w.StartLevel();
    w.Play({{0.2, "G1"}, {1.2, "B1"}}, 2);
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "hit"), 2);
    ASSERT_FALSE(w.lifeTexts.empty());
    EXPECT_EQ(w.lifeTexts.back().what, "Sorry!");
    EXPECT_TRUE(w.Raised("OnLevelFailed"));
    EXPECT_FALSE(w.Raised("OnLevelCompleted"));
    EXPECT_TRUE(w.fail->ActiveSelf());
}
