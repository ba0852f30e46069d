// The tap test: what a press reaches, and when it is ignored.
#include "LevelBuilder.h"
#include "PuzzleWorld.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace puzzle_test;

namespace {
struct TapLevel {
    explicit TapLevel(PuzzleWorld& w, Vector3 pivot = {0, 0, 0}) : b(w.prototype) {
        GameObject* root = b.AddRoot("RootA");
        Arm* arm = b.AddArm(root);
        b.AddTurner(arm, "A1", pivot, 90);  // straight up: a swing that moves nothing
        // A box on the tap layer that is no turner.
        GameObject* sign = GameObject::Create("Sign", b.level->GetTransform());
        sign->SetLayer(PhysicsLayers::Tap);
        sign->GetTransform()->SetPosition({-3, 3, 0});
        sign->AddComponent<BoxCollider>();
    }
    LevelBuilder b;
};
}  // namespace

TEST(TapInput, IgnoredBeforeTheStartAndDuringASwing) {
    PuzzleWorld w;
    TapLevel level(w);
    w.Boot(true);
    w.TapNow("A1");
    w.Frames(40);
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "rotate"), 0);
    w.StartLevel();
    double tap = w.TapNow("A1");
    EXPECT_TRUE(w.Level()->isBlocked);  // at once
    w.RunTo(tap + 0.3);
    w.TapNow("A1");
    w.RunTo(tap + 0.5);
    w.TapNow("A1");
    w.When([&] { return !w.Level()->isBlocked; });
    w.RunFor(1);
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "rotate"), 1);
}

TEST(TapInput, APressOnNothingOrOnANonTurnerLeavesInputFree) {
    PuzzleWorld w;
    TapLevel level(w);
    w.Boot(true);
    w.StartLevel();
    w.TapAt({3, -5, 0});  // empty space
    w.Frames(1);
    EXPECT_FALSE(w.Level()->isBlocked);
    w.TapNow("Sign");
    EXPECT_FALSE(w.Level()->isBlocked);
    w.TapNow("A1");  // still playable right away
    EXPECT_TRUE(w.Level()->isBlocked);
}

TEST(TapInput, ATurnerBeyond500UnitsCannotBeTapped) {
    for (float depth : {400.0f, 600.0f}) {
        PuzzleWorld w;
        TapLevel level(w, {0, 0, depth});
        w.Boot(true);
        w.StartLevel();
        w.TapNow("A1");
        EXPECT_EQ(w.Level()->isBlocked, depth < 500) << depth;
    }
}

// A press on an interface button is the button's alone.
TEST(TapInput, APressOnAButtonNeverReachesTheTurnerBelow) {
    PuzzleWorld w;
    TapLevel level(w);
    w.Boot(true);
    w.StartLevel();
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* go = GameObject::Create("Button", canvas->GetTransform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {400, 400};  // over the screen centre, where the turner is
    rt->ApplyLayout();
    go->AddComponent<Image>();
    go->AddComponent<Button>();
    w.Frames(1);
    w.TapNow("A1");
    EXPECT_FALSE(w.Level()->isBlocked);
    w.Frames(40);
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "rotate"), 0);
}
