// Turner swings: the angle, seat against crash, the crash road with its return, unseating,
// carrying later turners, and the guards against overlapping movements.
#include "LevelBuilder.h"
#include "PuzzleWorld.h"

#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace puzzle_test;

namespace {
constexpr double kFrame = 1.0 / 60 + 1e-9;

// One root with one arm whose turner sits at the origin, its segment along `degrees`.
struct OneArm {
    explicit OneArm(PuzzleWorld& w, float degrees = 0, bool socketAtMirror = true) : b(w.prototype) {
        root = b.AddRoot("RootA");
        if (degrees >= 0) b.AddBlock(root, "Body", {0, -1.2f, 0}, {1.2f, 1, 1});  // clear of a hanging arm
        arm = b.AddArm(root);
        b.AddTurner(arm, "A1", {0, 0, 0}, degrees);
        if (socketAtMirror) b.AddSocketFor(root, "SocketA", {0, 0, 0}, 180 - degrees);
    }
    LevelBuilder b;
    GameObject* root;
    Arm* arm;
};

Vector3 TipEnd(const Turner& t, float length = 2) {
    return t.GetTransform()->position() + t.GetTransform()->forward() * (length - kPipeGap);
}
}  // namespace

TEST(TurnerSwingAngle, FromForwardToUpAboutRight) {
    const Vector3 towardsCamera{0, 0, -1};  // the turners' right axis in the levels
    struct Case {
        const char* pose;
        Vector3 forward;
        float angle;
    } cases[] = {
        {"horizontal, right", {1, 0, 0}, -90},
        {"horizontal, left", {-1, 0, 0}, 90},
        {"45 degrees from up", {0.70710678f, 0.70710678f, 0}, -45},
        {"straight up", {0, 1, 0}, 0},
        {"straight down", {0, -1, 0}, 180},  // no side to turn to: the positive way round
        {"zero length", {0, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(Turner::SwingAngle(c.forward, towardsCamera), c.angle, 1e-3f) << c.pose;
}

// The part turns by twice the angle, always through the top.
TEST(TurnerSwing, EndsAtTheMirrorThroughTheTop) {
    struct Case {
        float from, to;
    } cases[] = {{0, 180}, {45, 135}, {150, 30}, {-90, -90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        PuzzleWorld w;
        OneArm a(w, c.from, false);
        w.Boot(true);
        w.StartLevel();
        Turner* t = w.FindTurner("A1");
        w.TapNow("A1");
        float highest = -1e9f;
        w.When([&] {
            highest = std::max(highest, TipEnd(*t).y);
            return !w.Level()->isBlocked;
        });
        Vector3 expected = Along({0, 0, 0}, c.to, 2 - kPipeGap);
        EXPECT_LT((TipEnd(*t) - expected).Magnitude(), 1e-4f);
        EXPECT_NEAR(highest, 2 - kPipeGap, 1e-3f);  // it passed straight up
    }
}

// Forward straight up: the whole cycle runs, with nothing to turn.
TEST(TurnerSwing, StraightUpRunsTheCycleWithoutMoving) {
    PuzzleWorld w;
    OneArm a(w, 90, false);
    w.Boot(true);
    w.StartLevel();
    Turner* t = w.FindTurner("A1");
    Quaternion before = t->GetTransform()->localRotation();
    double tap = w.TapNow("A1");
    EXPECT_NE(t->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(w.Level()->isBlocked);
    EXPECT_NEAR(w.When([&] { return !w.Level()->isBlocked; }) - tap, 0.6, kFrame);
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "rotate"), 1);
    EXPECT_EQ(t->GetComponent<Rigidbody>(), nullptr);
    EXPECT_GT(Quaternion::Dot(before, t->GetTransform()->localRotation()), 0.999999f);
}

// Seat or crash, by what touches what.
TEST(TurnerContact, OnlyTheTipInAnOwnSocketSeats) {
    enum class Setup { OwnSocket, OtherRootsSocket, NonTipPipeInOwnSocket };
    struct Case {
        const char* what;
        Setup setup;
        bool seats;
    } cases[] = {
        {"tip pipe, own socket", Setup::OwnSocket, true},
        {"tip pipe, another root's socket", Setup::OtherRootsSocket, false},
        {"first pipe of two, own socket", Setup::NonTipPipeInOwnSocket, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzleWorld w;
        LevelBuilder b(w.prototype);
        GameObject* root = b.AddRoot("RootA");
        Arm* arm = b.AddArm(root);
        b.AddTurner(arm, "A1", {0, 0, 0}, 0);
        switch (c.setup) {
            case Setup::OwnSocket:
                b.AddSocketFor(root, "Socket", {0, 0, 0}, 180);
                break;
            case Setup::OtherRootsSocket:
                b.AddSocketFor(b.AddRoot("RootB"), "Socket", {0, 0, 0}, 180);
                break;
            case Setup::NonTipPipeInOwnSocket:
                b.AddTurner(arm, "A2", {2, 0, 0}, 0);
                // Straight above the joint: the first pipe sweeps through it, the tip passes far outside.
                b.AddSocket(root, "Socket", {0, 1.2f, 0}, 90);
                break;
        }
        w.Boot(true);
        w.StartLevel();
        double tap = w.TapNow("A1");
        double released = w.When([&] { return !w.Level()->isBlocked; });
        EXPECT_EQ(PuzzleWorld::Count(w.sounds, "plug"), c.seats ? 1 : 0);
        EXPECT_EQ(PuzzleWorld::Count(w.sounds, "hit"), c.seats ? 0 : 1);
        EXPECT_EQ(w.lives->LifeCount(), c.seats ? 3 : 2);
        if (c.seats) {
            EXPECT_NEAR(released - tap, 0.6, kFrame);  // the swing ran to its end
            EXPECT_TRUE(w.RunUntil([&] { return w.Raised("OnLevelCompleted"); }, 2));
        } else {
            EXPECT_GT(released - tap, 0.6);  // a return followed
        }
    }
}

// The crash road: a life, two sounds, the effect in front of the contact, and the part back
// where it was 0.5 s later, input released then and not before.
TEST(TurnerContact, CrashTurnsBackAndReleasesAtTheEndOfTheReturn) {
    PuzzleWorld w;
    OneArm a(w, 0, false);
    a.b.AddBlock(a.b.level, "Rock", Along({0, 0, 0}, 120, 1.2f), {0.3f, 0.3f, 0.3f});
    w.Boot(true);
    w.StartLevel();
    Turner* t = w.FindTurner("A1");
    Quaternion before = t->GetTransform()->localRotation();
    w.TapNow("A1");
    double crash = w.When([&] { return PuzzleWorld::Count(w.sounds, "hit") > 0; });
    ASSERT_GT(crash, 0);
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "turnBack"), 1);
    Vector3 contact = w.particles->GetTransform()->position() + Vector3{0, 0, 1};
    EXPECT_TRUE(w.particles->IsPlaying());
    GameObject* liveRock = w.scene.Find("Rock");
    ASSERT_NE(liveRock, nullptr);
    Vector3 d = contact - liveRock->GetTransform()->position();
    EXPECT_LT(std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}), 0.15f + 0.05f) << "not at the rock";
    EXPECT_TRUE(w.Level()->isBlocked);

    double released = w.When([&] { return !w.Level()->isBlocked; });
    EXPECT_NEAR(released - crash, 0.5, kFrame);
    EXPECT_GT(Quaternion::Dot(before, t->GetTransform()->localRotation()), 0.999999f);
    EXPECT_EQ(t->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(t->collisionCollider->excludeLayers, 0);
    EXPECT_EQ(t->collisionObject->GetLayer(), Physics::NameToLayer("Static"));
    w.RunFor(0.3);
    EXPECT_EQ(w.lives->LifeCount(), 2);
    EXPECT_EQ(w.lifeText->GetText(), "Life Count : 2");
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "rotate"), 1);
}

// A second contact late in a return is a second crash: one more life, and one return that
// ends at the pose from before the tap; the first return's end never releases input early.
TEST(TurnerContact, DoubleCrashEndsAtThePreTapRotation) {
    PuzzleWorld w;
    OneArm a(w, 0, false);
    a.b.AddBlock(a.b.level, "Rock", Along({0, 0, 0}, 120, 1.2f), {0.3f, 0.3f, 0.3f});
    w.Boot(true);
    w.StartLevel();
    Turner* t = w.FindTurner("A1");
    Quaternion before = t->GetTransform()->localRotation();
    w.TapNow("A1");
    double first = w.When([&] { return PuzzleWorld::Count(w.sounds, "hit") > 0; });
    // A second rock appears on the way back, where the return passes after its 0.25 s latch.
    GameObject* rock2 = GameObject::Create("Rock2", w.Level()->GetTransform());
    rock2->SetLayer(PhysicsLayers::Static);
    rock2->GetTransform()->SetPosition(Along({0, 0, 0}, 30, 1.2f));
    rock2->GetTransform()->SetLocalScale({0.2f, 0.2f, 0.2f});
    rock2->AddComponent<BoxCollider>();
    double second = w.When([&] { return PuzzleWorld::Count(w.sounds, "hit") > 1; });
    ASSERT_GT(second, 0);
    EXPECT_GT(second - first, 0.25);
    EXPECT_LT(second - first, 0.5);
    // The first return would have ended here.
    w.RunTo(first + 0.5 + kFrame);
    EXPECT_TRUE(w.Level()->isBlocked);
    EXPECT_NE(t->GetComponent<Rigidbody>(), nullptr);
    double released = w.When([&] { return !w.Level()->isBlocked; });
    EXPECT_NEAR(released - second, 0.5, kFrame);
    EXPECT_GT(Quaternion::Dot(before, t->GetTransform()->localRotation()), 0.99999f);
    w.RunFor(0.3);
    EXPECT_EQ(w.lives->LifeCount(), 1);
}

// A contact while the turner is still armed turns it back and calls the swing off: no swing
// turns alongside the return.
TEST(TurnerContact, ContactWhileArmedCallsTheSwingOff) {
    PuzzleWorld w;
    OneArm a(w, 0, false);
    // Lies against the pipe, so the body touches it at its first step.
    a.b.AddBlock(a.b.level, "Rock", Along({0, 0, 0}, 0, 1.0f) + Vector3{0, 0.3f, 0}, {0.4f, 0.4f, 0.4f});
    w.Boot(true);
    w.StartLevel();
    Turner* t = w.FindTurner("A1");
    Quaternion before = t->GetTransform()->localRotation();
    double tap = w.TapNow("A1");
    double crash = w.When([&] { return PuzzleWorld::Count(w.sounds, "hit") > 0; });
    EXPECT_LT(crash - tap, 0.1);
    float worst = 1;
    double released = w.When([&] {
        worst = std::min(worst, Quaternion::Dot(before, t->GetTransform()->localRotation()));
        return !w.Level()->isBlocked;
    });
    EXPECT_NEAR(released - crash, 0.5, kFrame);
    w.RunFor(1);
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "rotate"), 0);
    EXPECT_GT(worst, 0.999999f);
    EXPECT_GT(Quaternion::Dot(before, t->GetTransform()->localRotation()), 0.999999f);
}

// Swinging a seated arm out unseats it as the tip leaves, and what it meets later counts.
TEST(TurnerContact, SwingingASeatedArmOutUnseatsIt) {
    PuzzleWorld w;
    OneArm a(w, 0);
    // A second socket keeps the root in play after the first seat.
    a.b.AddSocket(a.root, "SocketB", {3, -3, 0}, 0);
    w.Boot(true);
    w.StartLevel();
    Target* seat = w.scene.Find("SocketA")->GetComponent<Target>();
    w.TapNow("A1");
    w.When([&] { return !w.Level()->isBlocked; });
    ASSERT_TRUE(seat->isMatched);
    EXPECT_TRUE(w.FindTurner("A1")->IsMatch());
    // Something now stands in the way back.
    GameObject* rock = GameObject::Create("Rock", w.Level()->GetTransform());
    rock->SetLayer(PhysicsLayers::Static);
    rock->GetTransform()->SetPosition(Along({0, 0, 0}, 60, 1.2f));
    rock->GetTransform()->SetLocalScale({0.3f, 0.3f, 0.3f});
    rock->AddComponent<BoxCollider>();
    w.RunFor(0.1);
    w.TapNow("A1");
    double unseated = w.When([&] { return !seat->isMatched; });
    double crash = w.When([&] { return PuzzleWorld::Count(w.sounds, "hit") > 0; });
    EXPECT_GT(unseated, 0);
    EXPECT_GT(crash, unseated);
    EXPECT_FALSE(w.FindTurner("A1")->IsMatch());
    EXPECT_EQ(w.Level()->roots.size(), 1u);
}

// Turner 2 of three carries turner 3 and leaves turner 1; afterwards turner 3 hangs straight
// under the arm, wherever it was authored.
TEST(TurnerSwing, MiddleTurnerCarriesTheLaterOneAndHandsItToTheArm) {
    PuzzleWorld w;
    LevelBuilder b(w.prototype);
    GameObject* root = b.AddRoot("RootA");
    Arm* arm = b.AddArm(root);
    Turner* t1 = b.AddTurner(arm, "A1", {0, 0, 0}, 0);
    Turner* t2 = b.AddTurner(arm, "A2", {2, 0, 0}, 60);
    Vector3 p3 = Along({2, 0, 0}, 60, 2);
    Turner* t3 = b.AddTurner(arm, "A3", p3, -60);
    t3->GetTransform()->SetParent(t2->GetTransform(), true);  // authored nested under turner 2
    (void)t1;
    w.Boot(true);
    w.StartLevel();
    Turner* live1 = w.FindTurner("A1");
    Turner* live2 = w.FindTurner("A2");
    Turner* live3 = w.FindTurner("A3");
    Transform* liveArm = live1->GetTransform()->GetParent();
    Quaternion r1 = live1->GetTransform()->rotation();
    w.TapNow("A2");
    w.RunFor(0.3);
    EXPECT_EQ(live3->GetTransform()->GetParent(), live2->GetTransform());
    EXPECT_EQ(live3->collisionObject->GetLayer(), Physics::NameToLayer("Dynamic"));
    w.When([&] { return !w.Level()->isBlocked; });
    EXPECT_EQ(live3->GetTransform()->GetParent(), liveArm);
    EXPECT_EQ(live1->GetTransform()->GetParent(), liveArm);
    EXPECT_GT(Quaternion::Dot(r1, live1->GetTransform()->rotation()), 0.999999f);
    EXPECT_LT((live3->GetTransform()->position() - Along({2, 0, 0}, 120, 2)).Magnitude(), 1e-4f);
    EXPECT_LT((live3->GetTransform()->forward() - Vector3{1, 0, 0}).Magnitude(), 1e-4f);
    EXPECT_EQ(live3->collisionObject->GetLayer(), Physics::NameToLayer("Static"));
    EXPECT_EQ(PuzzleWorld::Count(w.sounds, "hit"), 0);
}
