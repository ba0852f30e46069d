// The lives counter: labels, timing of each decrement, the failed finish, the panel's
// pulse and flash, and the no-gain form.
#include "LevelBuilder.h"
#include "PuzzleWorld.h"

#include <climits>

using namespace puzzle_test;

namespace {
constexpr double kFrame = 1.0 / 60 + 1e-9;

// A live level to fail: one turner that nobody taps.
void Live(PuzzleWorld& w, int lives) {
    LevelBuilder b(w.prototype);
    b.im->lifeCount = lives;
    b.AddTurner(b.AddArm(b.AddRoot("A")), "A1", {0, 0, 0}, 90);
    w.Boot(true);
    w.StartLevel();
}
}  // namespace

TEST(Lives, EachCrashLowersTheCountAtThePulsePeak) {
    struct Case {
        int lives;
        std::vector<std::string> labels;  // after each crash's decrement
        int failsAfter;                   // the crash whose decrement fails the level (1-based)
    } cases[] = {
        {3, {"Life Count : 2", "Last Life!", "Sorry!"}, 3},
        {1, {"Sorry!"}, 1},
        {0, {"Sorry!", "Sorry!"}, 1},  // the count never goes below 0
        {INT_MIN, {"Sorry!", "Sorry!"}, 1},  // an authored count at the smallest int does not wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        PuzzleWorld w;
        Live(w, c.lives);
        EXPECT_EQ(w.lifeText->GetText(), "Life Count : " + std::to_string(c.lives));
        for (size_t i = 0; i < c.labels.size(); ++i) {
            std::string before = w.lifeText->GetText();
            double crash = w.Now();
            w.lives->ChangeLifeCount(true);
            w.RunTo(crash + 0.2 - kFrame);
            EXPECT_EQ(w.lifeText->GetText(), before) << "early";
            w.RunTo(crash + 0.2);
            EXPECT_EQ(w.lifeText->GetText(), c.labels[i]);
            EXPECT_EQ(w.lives->LifeCount(), std::max<long long>(static_cast<long long>(c.lives) - i - 1, 0));
            w.RunFor(0.3);
            EXPECT_EQ(w.Raised("OnLevelFailed"), static_cast<int>(i) + 1 >= c.failsAfter);
        }
        EXPECT_TRUE(w.fail->ActiveSelf());
    }
}

TEST(Lives, TwoCrashesATenthApartTakeTwoLivesEachOnItsOwnPeak) {
    PuzzleWorld w;
    Live(w, 3);
    double first = w.Now();
    w.lives->ChangeLifeCount(true);
    w.RunTo(first + 0.1);
    w.lives->ChangeLifeCount(true);
    w.RunTo(first + 0.2);
    EXPECT_EQ(w.lives->LifeCount(), 2);
    w.RunTo(first + 0.3);
    EXPECT_EQ(w.lives->LifeCount(), 1);
    EXPECT_EQ(w.lifeText->GetText(), "Last Life!");
    EXPECT_FALSE(w.Raised("OnLevelFailed"));
}

TEST(Lives, PanelPulsesAndFlashesThenRestsAgain) {
    PuzzleWorld w;
    Live(w, 3);
    Transform* panel = w.lives->lifeCountCanvas.Get();
    double crash = w.Now();
    w.lives->ChangeLifeCount(true);
    w.RunTo(crash + 0.2);
    EXPECT_NEAR(panel->localScale().x, 1.15f, 1e-4f);
    EXPECT_NEAR(w.panelImage->color.g, PuzzleWorld::kAlertColor.g, 0.05f);
    w.RunTo(crash + 0.45);
    EXPECT_EQ(panel->localScale(), PuzzleWorld::kPanelScale);
    EXPECT_EQ(w.panelImage->color, PuzzleWorld::kPanelColor);
}

// No caller asks for a gain; asked, it keeps the count and rewrites the label.
TEST(Lives, NoGainKeepsTheCount) {
    PuzzleWorld w;
    Live(w, 2);
    double crash = w.Now();
    w.lives->ChangeLifeCount(true);
    w.RunTo(crash + 0.3);
    ASSERT_EQ(w.lifeText->GetText(), "Last Life!");
    w.lives->ChangeLifeCount(false);
    EXPECT_EQ(w.lives->LifeCount(), 1);
    EXPECT_EQ(w.lifeText->GetText(), "Life Count : 1");
}

TEST(Lives, NoGainAtTheLargestIntKeepsIt) {
    PuzzleWorld w;
    Live(w, INT_MAX);
    w.lives->ChangeLifeCount(false);
    EXPECT_EQ(w.lives->LifeCount(), INT_MAX);
}
