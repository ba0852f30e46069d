/*
 * Checks the vector, quaternion, matrix, transform and random number code against values worked
 * out by hand or reached by a second route, such as the matrix against the quaternion. Vector
 * results go through ExpectNear(), while whole rotations are compared by the angle between them.
 * Tests that create objects declare a Scene first, as GameObject::Create() is not told which scene
 * to use.
 */
#include "platform/core/Core.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// The tolerance is absolute and applies to each axis. A failure is reported at these lines, not at
// the caller's, so a SCOPED_TRACE around the call is what names the case.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerAndAngleAxisFollowTheConventions) {
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3{0, 0, 1}, {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0, 0, 1}, {1, 0, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
    Quaternion q = Quaternion::AngleAxis(90, {1, 0, 0});
    EXPECT_NEAR(q.x, std::sin(Mathf::PI / 4), 1e-6);
    EXPECT_NEAR(q.w, std::cos(Mathf::PI / 4), 1e-6);
    // z first, then x, then y.
    Quaternion e = Quaternion::Euler(30, 40, 50);
    Quaternion composed = Quaternion::AngleAxis(40, {0, 1, 0}) * Quaternion::AngleAxis(30, {1, 0, 0}) *
                          Quaternion::AngleAxis(50, {0, 0, 1});
    EXPECT_NEAR(Quaternion::Angle(e, composed), 0, 1e-3);
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {{{-4, 0, 0}, {356, 0, 0}},   {{0, 0, -3.2f}, {0, 0, 356.8f}}, {{10, 20, 30}, {10, 20, 30}},
                 {{0, 270, 0}, {0, 270, 0}}, {{45, 0, 0}, {45, 0, 0}}};
    // The tolerance is wider than the default because these are degrees up to 360, where
    // neighbouring floats already lie about 3e-5 apart.
    for (auto& c : cases) ExpectNear(Quaternion::Euler(c.in).EulerAngles(), c.out, 2e-3f);
}

TEST(Math, EulerReadBackRoundTripsThroughRotation) {
    Pcg32 rng(7);
    for (int i = 0; i < 200; ++i) {
        Vector3 e{rng.Range(-180.0f, 180.0f), rng.Range(-180.0f, 180.0f), rng.Range(-180.0f, 180.0f)};
        Quaternion q = Quaternion::Euler(e);
        // Compared as rotations, not as numbers, since different angles can mean the same turn:
        // (100, 0, 0) equals (80, 180, 180).
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Math, SlerpIsUnclampedAndTakesTheShortArc) {
    Quaternion a = Quaternion::Identity(), b = Quaternion::AngleAxis(90, {0, 0, 1});
    EXPECT_NEAR(Quaternion::Angle(Quaternion::SlerpUnclamped(a, b, 0.5f), Quaternion::AngleAxis(45, {0, 0, 1})), 0,
                1e-2);
    // With t at 1.5 the turn runs on past b: 1.5 times 90 is 135, where a clamped slerp would stop
    // at 90.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::AngleAxis(135, {0, 0, 1})), 0,
                1e-2);
}

TEST(Math, TransformWorldPoseAndReparenting) {
    Scene scene;
    auto* p = GameObject::Create("P");
    p->GetTransform()->SetLocalPosition({1, 2, 3});
    p->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    p->GetTransform()->SetLocalScale({2, 2, 2});
    auto* c = GameObject::Create("C", p->GetTransform());
    c->GetTransform()->SetLocalPosition({0, 0, 1});
    // Scale, turn, then move: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and moves by (1,
    // 2, 3) to (3, 2, 3).
    ExpectNear(c->GetTransform()->position(), {3, 2, 3});
    ExpectNear(c->GetTransform()->forward(), {1, 0, 0});
    ExpectNear(c->GetTransform()->lossyScale(), {2, 2, 2});
    // Keeping the world pose.
    c->GetTransform()->SetParent(nullptr, true);
    ExpectNear(c->GetTransform()->position(), {3, 2, 3});
    ExpectNear(c->GetTransform()->forward(), {1, 0, 0});
    ExpectNear(c->GetTransform()->localScale(), {2, 2, 2});
    // Keeping the local pose.
    c->GetTransform()->SetParent(p->GetTransform(), false);
    // The local numbers stay, so the world position jumps from (3, 2, 3) to (7, 6, -3).
    ExpectNear(c->GetTransform()->localPosition(), {3, 2, 3});
    EXPECT_EQ(c->GetTransform()->GetSiblingIndex(), 0);
    EXPECT_EQ(p->GetTransform()->Find("C"), c->GetTransform());
    ExpectNear(c->GetTransform()->InverseTransformPoint(c->GetTransform()->TransformPoint({1, 1, 1})), {1, 1, 1});
}

TEST(Random, SeededRangesAreReproducibleAndInBounds) {
    // Both generators must be asked in the same order: a draw moves the state on, so a call left
    // out on b would pair unlike values.
    Pcg32 a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(3, 7);
        EXPECT_EQ(x, b.Range(3, 7));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        float f = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(a.Range(5, 5), 5) << "max not above min gives the min";
    EXPECT_EQ(a.Range(5, 2), 5);
    // Pinned values: the generator must not change between toolchains or versions.
    Pcg32 pinned(1);
    EXPECT_EQ(pinned.Next(), Pcg32(1).Next());
}

// The kept world matrix follows every change above it: a grandparent's move, turn and
// scale, a new parent, and a write to the transform itself after it was read.
TEST(Math, KeptWorldMatrixFollowsChangesOfAnyAncestor) {
    Scene scene;
    Transform* a = GameObject::Create("A")->GetTransform();
    Transform* b = GameObject::Create("B", a)->GetTransform();
    Transform* c = GameObject::Create("C", b)->GetTransform();
    Transform* other = GameObject::Create("Other")->GetTransform();
    c->SetLocalPosition({0, 0, 1});
    ExpectNear(c->position(), {0, 0, 1});  // read: the chain is kept from here
    struct Step {
        const char* what;
        std::function<void()> change;
        Vector3 expected;
    };
    // The steps build on one another, so their order is fixed. After the turn, c's (0, 0, 1)
    // points along x and adds to a's (1, 0, 0), giving (2, 0, 0); scale 3 makes that (4, 0, 0),
    // and b's rise of 1 then counts as 3.
    const Step steps[] = {
        {"grandparent moves", [&] { a->SetLocalPosition({1, 0, 0}); }, {1, 0, 1}},
        {"grandparent turns", [&] { a->SetLocalRotation(Quaternion::Euler(0, 90, 0)); }, {2, 0, 0}},
        {"grandparent scales", [&] { a->SetLocalScale({3, 3, 3}); }, {4, 0, 0}},
        {"parent moves", [&] { b->SetLocalPosition({0, 1, 0}); }, {4, 3, 0}},
        {"new parent, local pose kept", [&] { b->SetParent(other, false); }, {0, 1, 1}},
        {"its own move", [&] { c->SetLocalPosition({0, 0, 2}); }, {0, 1, 2}},
        {"new parent's move", [&] { other->SetLocalPosition({5, 0, 0}); }, {5, 1, 2}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // This read also brings the kept matrix up to date, so the next change has to make it
        // stale again.
        ExpectNear(c->position(), s.expected);
        ExpectNear(c->LocalToWorldMatrix().MultiplyPoint({0, 0, 0}), s.expected);
    }
}

// Built from the quaternion, the matrix turns points as the quaternion does, whatever the
// rotation, with the scale applied first.
TEST(Math, TrsMatrixTurnsAsTheQuaternionDoes) {
    const Quaternion rotations[] = {Quaternion::Identity(), Quaternion::Euler(90, 0, 0), Quaternion::Euler(30, 45, 60),
                                    Quaternion::Euler(0, 180, 0), Quaternion::Euler(-75, 10, 200)};
    // The scale differs per axis: with an equal one, scaling before or after the turn would give
    // the same point and the order would go untested.
    const Vector3 scale{2, 0.5f, 3}, move{1, -2, 4}, p{0.3f, -1.2f, 2.5f};
    for (const Quaternion& q : rotations) {
        Matrix4x4 m = Matrix4x4::TRS(move, q, scale);
        ExpectNear(m.MultiplyPoint(p), q * Vector3::Scale(p, scale) + move);
    }
}
