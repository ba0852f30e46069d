// Work of a level that is restarted never reaches the next one: a root solved behind the
// fail panel does not complete the retried level, and a crash just before the retry costs
// it nothing.
#include "LevelBuilder.h"
#include "PuzzleWorld.h"
#include "StartTouch.h"

using namespace puzzle_test;

namespace {
// One life; A1's swing strikes a rock early on, A2's swing seats.
void OneLifeLevel(PuzzleWorld& w) {
    LevelBuilder b(w.prototype);
    b.im->lifeCount = 1;
    GameObject* root = b.AddRoot("A");
    Arm* arm = b.AddArm(root);
    b.AddTurner(arm, "A1", {0, 0, 0}, 0);
    b.AddTurner(arm, "A2", {2, 0, 0}, 60);
    b.AddSocketFor(root, "Socket", {2, 0, 0}, 120);
    b.AddBlock(b.level, "Rock", Along({0, 0, 0}, 25, 1.0f), {0.3f, 0.3f, 0.3f});
    w.Boot(true);
    EXPECT_TRUE(StartTouchesOfLevel(*w.Level()->GetGameObject()).empty());
    w.StartLevel();
}

int Hits(const PuzzleWorld& w) { return PuzzleWorld::Count(w.sounds, "hit"); }
}  // namespace

TEST(Restart, ARootSolvedBehindTheFailPanelDoesNotCompleteTheRetriedLevel) {
    for (bool retryBeforeItsFinishStep : {true, false}) {
        SCOPED_TRACE(retryBeforeItsFinishStep);
        PuzzleWorld w;
        OneLifeLevel(w);
        w.TapNow("A1");
        ASSERT_GT(w.When([&] { return Hits(w) == 1; }), 0);
        ASSERT_GT(w.When([&] { return w.Raised("OnLevelFailed"); }), 0);
        w.When([&] { return !w.Level()->isBlocked; });
        ASSERT_EQ(PuzzleWorld::Count(w.sounds, "plug"), 0);
        w.TapNow("A2");  // behind the fail panel
        double match = w.When([&] { return PuzzleWorld::Count(w.sounds, "destroy") > 0; });
        ASSERT_GT(match, 0);
        if (!retryBeforeItsFinishStep) {
            w.RunTo(match + 1);
            EXPECT_FALSE(w.win->ActiveSelf());
        } else {
            w.RunTo(match + 0.4);
        }
        w.gsm->RestartLevel();
        w.RunFor(3);
        EXPECT_FALSE(w.Raised("OnLevelCompleted"));
        EXPECT_FALSE(w.win->ActiveSelf());
        EXPECT_EQ(Prefs::GetInt("level"), 1);
        ASSERT_NE(w.Level(), nullptr);
        EXPECT_EQ(w.Level()->roots.size(), 1u);
    }
}

TEST(Restart, ACrashJustBeforeTheRetryCostsTheNewLevelNothing) {
    PuzzleWorld w;
    OneLifeLevel(w);
    w.TapNow("A1");
    w.When([&] { return w.Raised("OnLevelFailed"); });
    w.When([&] { return !w.Level()->isBlocked; });
    w.TapNow("A1");  // again, behind the fail panel
    double crash = w.When([&] { return Hits(w) == 2; });
    ASSERT_GT(crash, 0);
    w.RunTo(crash + 0.1);
    w.gsm->RestartLevel();  // its pulse is half way up
    EXPECT_EQ(w.lives->lifeCountCanvas->localScale(), PuzzleWorld::kPanelScale);
    EXPECT_EQ(w.panelImage->color, PuzzleWorld::kPanelColor);
    w.RunFor(2);
    EXPECT_EQ(PuzzleWorld::Count(w.events, "OnLevelFailed"), 1);
    EXPECT_EQ(w.lives->LifeCount(), 1);
    EXPECT_EQ(w.lifeText->GetText(), "Life Count : 1");
    EXPECT_FALSE(w.fail->ActiveSelf());
    EXPECT_EQ(w.lives->lifeCountCanvas->localScale(), PuzzleWorld::kPanelScale);
    EXPECT_FALSE(w.Level()->isBlocked);
}
