// The win and fail panels are modal: while one shows, no press reaches the level behind it,
// not even one on the panel's own button during its 1.25 s lock; a swing already running
// when the panel appears still ends.
#include "PuzzleWorld.h"

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace puzzle_test;

namespace {
Vector2 CentreOf(PuzzleWorld& w, const std::string& path) {
    GameObject* go = w.scene.Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<RectTransform>()->ScreenRect().Center() : Vector2{};
}
}  // namespace

TEST(ResultPanels, HoldEveryPressWhileARunningSwingStillEnds) {
    for (bool failed : {true, false}) {
        SCOPED_TRACE(failed ? "Fail" : "Win");
        PuzzleWorld w({.levelNumber = 8});  // Level07: three roots, so one swing does not finish it
        w.BootMainScene();
        w.StartLevel();
        w.TapNow("P1");
        ASSERT_TRUE(w.FindTurner("P1")->IsMoving());
        GameStateManager::FinishLevel(failed);
        GameObject* panel = failed ? w.fail : w.win;
        const std::string button = failed ? "Canvas/Fail/Content/RetryButton" : "Canvas/Win/Content/NextButton";
        ASSERT_TRUE(panel->ActiveInHierarchy());
        double shown = w.Now();

        w.RunTo(shown + 0.4);  // on the locked button, as it grows
        Input::InjectPointerDown(CentreOf(w, button));
        w.Frames(1);
        EXPECT_TRUE(panel->ActiveInHierarchy());
        w.RunTo(shown + 1.0);
        EXPECT_FALSE(w.FindTurner("P1")->IsMoving()) << "the swing ended";
        EXPECT_FALSE(w.Level()->isBlocked);
        for (const char* joint : {"B1", "G1"}) {  // straight on the joints behind the panel
            w.TapNow(joint);
            EXPECT_FALSE(w.FindTurner(joint)->IsMoving()) << joint;
        }
        EXPECT_EQ(PuzzleWorld::Count(w.sounds, "rotate"), 1);

        w.RunTo(shown + 1.3);  // unlocked: the button works again
        Input::InjectPointerDown(CentreOf(w, button));
        w.Frames(1);
        EXPECT_FALSE(panel->ActiveInHierarchy());
    }
}
