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

namespace {
// Three joints pointing up in a row: A1, and B1 to its right with a gap of 0.8 units between
// their tap colliders; C1 far left with its tap collider switched off.
struct ReachLevel {
    explicit ReachLevel(PuzzleWorld& w) : b(w.prototype) {
        GameObject* root = b.AddRoot("RootA");
        b.AddTurner(b.AddArm(root), "A1", {0, 0, 0}, 90);
        b.AddTurner(b.AddArm(root), "B1", {2 * kTapCollider, 0, 0}, 90);
        Turner* off = b.AddTurner(b.AddArm(root), "C1", {-4, 0, 0}, 90);
        off->GetComponent<BoxCollider>()->SetEnabled(false);
    }
    LevelBuilder b;
};

// The right edge of a joint's tap collider on screen, at the height of its centre.
Vector2 RightEdge(PuzzleWorld& w, const std::string& name) {
    const BoxCollider* box = w.scene.Find(name)->GetComponent<BoxCollider>();
    Vector3 c = Camera::Main()->WorldToScreenPoint(box->WorldCenter());
    Vector3 e = Camera::Main()->WorldToScreenPoint(box->WorldCenter() + Vector3{kTapCollider / 2, 0, 0});
    return {e.x, c.y};
}
}  // namespace

TEST(TapInput, APressWithin24DpOfAJointTakesItAtAnyDensity) {
    struct Case {
        float density, dp;
        bool takes;
    };
    for (Case c : {Case{1, 23, true}, Case{1, 25, false}, Case{2.625f, 23, true}, Case{2.625f, 25, false}}) {
        SCOPED_TRACE(testing::Message() << c.dp << " dp at " << c.density << " px/dp");
        PuzzleWorld w;
        ReachLevel level(w);
        Screen::SetPixelsPerDp(c.density);
        w.Boot(true);
        w.StartLevel();
        // Left of A1, away from B1: its left edge mirrors its right one about its centre.
        Vector2 edge = RightEdge(w, "A1");
        float centre = Camera::Main()->WorldToScreenPoint(w.scene.Find("A1")->GetTransform()->position()).x;
        Input::InjectPointerDown({2 * centre - edge.x - c.dp * c.density, edge.y});
        w.Frames(1);
        EXPECT_EQ(w.Level()->isBlocked, c.takes);
        EXPECT_EQ(w.FindTurner("A1")->IsMoving(), c.takes);
        Screen::SetPixelsPerDp(1);
    }
}

TEST(TapInput, BetweenTwoJointsTheNearerOutlineWinsAndASwitchedOffJointTakesNothing) {
    struct Case {
        float fromA;  // pixels right of A1's edge, into the gap towards B1
        const char* taker;
    };
    for (Case c : {Case{20, "A1"}, Case{50, "B1"}}) {
        SCOPED_TRACE(c.taker);
        PuzzleWorld w;
        ReachLevel level(w);
        Screen::SetPixelsPerDp(2);  // 48 px of reach: both areas hold the gap
        w.Boot(true);
        w.StartLevel();
        Vector2 a = RightEdge(w, "A1");
        Input::InjectPointerDown({a.x + c.fromA, a.y});
        w.Frames(1);
        EXPECT_TRUE(w.FindTurner(c.taker)->IsMoving());
        EXPECT_FALSE(w.FindTurner(std::string(c.taker) == "A1" ? "B1" : "A1")->IsMoving());
        Screen::SetPixelsPerDp(1);
    }
    PuzzleWorld w;
    ReachLevel level(w);
    w.Boot(true);
    w.StartLevel();
    w.TapNow("C1");
    EXPECT_FALSE(w.Level()->isBlocked);
}
