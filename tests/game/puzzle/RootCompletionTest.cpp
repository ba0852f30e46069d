// A solved root leaving play: its timeline, roots with two sockets, roots solved close
// together, and the input block around another root's finish step.
#include "LevelBuilder.h"
#include "PuzzleWorld.h"

#include "platform/physics/Rigidbody.h"

using namespace puzzle_test;

namespace {
constexpr double kFrame = 1.0 / 60 + 1e-9;

// A root whose one turner at `pivot` seats by one swing from `degrees` to its mirror.
GameObject* AddSeatingRoot(LevelBuilder& b, const std::string& name, Vector3 pivot, float degrees) {
    GameObject* root = b.AddRoot(name);
    b.AddBlock(root, name + "Body", pivot + Vector3{0, -1.2f, 0}, {1.2f, 1, 1});
    b.AddTurner(b.AddArm(root), name + "1", pivot, degrees);
    b.AddSocketFor(root, name + "Socket", pivot, 180 - degrees);
    return root;
}

bool AllGone(const std::vector<Ref<BoxCollider>>& colliders) {
    for (const auto& c : colliders)
        if (c.Get()) return false;
    return true;
}
}  // namespace

// 0 s sound and block; 0.15 s colliders gone, pieces swell; 0.65 s at 1.2; 0.85 s the
// finish check completes the level, releases input and hides the root; 1.15 s pieces gone.
TEST(RootCompletion, RemovalFollowsItsTimeline) {
    PuzzleWorld w;
    LevelBuilder b(w.prototype);
    AddSeatingRoot(b, "A", {0, 0, 0}, 0);
    w.Boot(true);
    w.StartLevel();
    Root* root = w.Level()->roots.at(0).Get();
    std::vector<Ref<BoxCollider>> colliders = root->AllColliders();
    std::vector<Ref<Transform>> pieces = root->AllObjects();
    double tap = w.TapNow("A1");
    double match = w.When([&] { return PuzzleWorld::Count(w.sounds, "destroy") > 0; });
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "plug"), 1);
    EXPECT_TRUE(w.Level()->isBlocked);
    EXPECT_TRUE(w.Level()->roots.empty());
    EXPECT_LT(match - tap, 0.6);

    // The solving swing still ends at 0.6 s and releases input before the finish step.
    EXPECT_NEAR(w.When([&] { return !w.Level()->isBlocked; }) - tap, 0.6, kFrame);
    EXPECT_NEAR(w.When([&] { return AllGone(colliders); }) - match, 0.15, kFrame);
    for (const auto& p : pieces) EXPECT_EQ(p->GetParent(), w.Level()->GetTransform());
    w.RunTo(match + 0.65);
    for (const auto& p : pieces) EXPECT_EQ(p->localScale(), (Vector3{1.2f, 1.2f, 1.2f})) << p->GetGameObject()->GetName();
    EXPECT_TRUE(root->GetGameObject()->ActiveSelf());
    w.Level()->isBlocked = true;  // so that the finish step is seen releasing it
    double finish = w.When([&] { return w.win->ActiveSelf(); });
    EXPECT_NEAR(finish - match, 0.85, kFrame);
    EXPECT_FALSE(w.Level()->isBlocked);
    EXPECT_FALSE(root->GetGameObject()->ActiveSelf());
    double gone = w.When([&] {
        for (const auto& p : pieces)
            if (p.Get()) return false;
        return true;
    });
    EXPECT_NEAR(gone - match, 1.15, kFrame);
    EXPECT_EQ(PuzzleWorld::Count(w.events, "OnLevelCompleted"), 1);
}

TEST(RootCompletion, TheSecondSocketOfARootStartsItsRemoval) {
    PuzzleWorld w;
    LevelBuilder b(w.prototype);
    GameObject* root = b.AddRoot("A");
    b.AddTurner(b.AddArm(root, "Left"), "L1", {-1.8f, 0, 0}, 0);
    b.AddTurner(b.AddArm(root, "Right"), "R1", {1.8f, 0, 0}, 180);
    b.AddSocketFor(root, "LeftSocket", {-1.8f, 0, 0}, 180);
    b.AddSocketFor(root, "RightSocket", {1.8f, 0, 0}, 0);
    w.Boot(true);
    w.StartLevel();
    w.TapNow("R1");
    w.RunFor(1.2);
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "plug"), 1);
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "destroy"), 0);
    EXPECT_EQ(w.Level()->roots.size(), 1u);
    w.TapNow("L1");
    EXPECT_TRUE(w.RunUntil([&] { return w.Raised("OnLevelCompleted"); }, 2));
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "plug"), 2);
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "destroy"), 1);
}

// Two roots solved less than 0.85 s apart: the first finish step already completes the
// level; the second asks again and is ignored.
TEST(RootCompletion, TwoRootsSolvedCloseTogetherFinishOnce) {
    PuzzleWorld w;
    LevelBuilder b(w.prototype);
    AddSeatingRoot(b, "A", {-2.2f, 0, 0}, 0);
    AddSeatingRoot(b, "B", {2.2f, 0, 0}, 180);
    w.Boot(true);
    w.StartLevel();
    w.TapNow("A1");
    double first = w.When([&] { return PuzzleWorld::Count(w.sounds, "destroy") == 1; });
    w.When([&] { return !w.Level()->isBlocked; });
    w.TapNow("B1");
    double second = w.When([&] { return PuzzleWorld::Count(w.sounds, "destroy") == 2; });
    ASSERT_LT(second - first, 0.85);
    w.RunFor(2);
    EXPECT_EQ(PuzzleWorld::Count(w.events, "OnLevelCompleted"), 1);
    EXPECT_NEAR(w.FirstTime(w.events, "OnLevelCompleted") - first, 0.85, 2 * kFrame);
    EXPECT_EQ(Prefs::GetInt("level"), 2);
}

// A swing that starts between a root's match and its finish step keeps input blocked past
// that step, until the swing itself ends.
TEST(RootCompletion, FinishStepLeavesASwingThatStartedLaterInCharge) {
    PuzzleWorld w;
    LevelBuilder b(w.prototype);
    AddSeatingRoot(b, "A", {-2.2f, 0, 0}, 0);
    GameObject* other = b.AddRoot("B");
    Arm* arm = b.AddArm(other);
    b.AddTurner(arm, "B1", {1.5f, -3, 0}, 90);  // straight up: 0.6 s of swing that moves nothing
    b.AddTurner(b.AddArm(other, "Arm2"), "B2", {3, -3, 0}, 90);
    w.Boot(true);
    w.StartLevel();
    w.TapNow("A1");
    double match = w.When([&] { return PuzzleWorld::Count(w.sounds, "destroy") > 0; });
    w.When([&] { return !w.Level()->isBlocked; });
    w.RunTo(match + 0.7);
    double swing = w.TapNow("B1");
    w.RunTo(match + 0.85 + kFrame);  // past A's finish step
    EXPECT_EQ(w.scene.Find("A"), nullptr) << "root A is hidden by its finish step";
    EXPECT_TRUE(w.Level()->isBlocked);
    w.TapNow("B2");
    EXPECT_NEAR(w.When([&] { return !w.Level()->isBlocked; }) - swing, 0.6, kFrame);
    w.RunFor(1);
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "rotate"), 2);
}

// The solving swing may outlast its root's colliders: it still ends, drops its body and
// releases input, and the level completes.
TEST(RootCompletion, SolvingSwingThatOutlastsItsCollidersStillEnds) {
    PuzzleWorld w;
    LevelBuilder b(w.prototype);
    GameObject* root = b.AddRoot("A");
    b.AddTurner(b.AddArm(root), "A1", {0, 0, 0}, 0);
    b.AddSocketFor(root, "Socket", {0, 0, 0}, 90);  // half way: straight up
    w.Boot(true);
    w.StartLevel();
    Turner* t = w.FindTurner("A1");
    std::vector<Ref<BoxCollider>> colliders = w.Level()->roots.at(0)->AllColliders();
    double tap = w.TapNow("A1");
    w.When([&] { return PuzzleWorld::Count(w.sounds, "destroy") > 0; });
    double gone = w.When([&] { return AllGone(colliders); });
    double released = w.When([&] { return !w.Level()->isBlocked; });
    EXPECT_LT(gone - tap, 0.6);
    EXPECT_NEAR(released - tap, 0.6, kFrame);
    EXPECT_EQ(t->GetComponent<Rigidbody>(), nullptr);
    EXPECT_LT((t->GetTransform()->forward() - Vector3{-1, 0, 0}).Magnitude(), 1e-3f);
    EXPECT_TRUE(w.RunUntil([&] { return w.Raised("OnLevelCompleted"); }, 2));
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "hit"), 0);
}
