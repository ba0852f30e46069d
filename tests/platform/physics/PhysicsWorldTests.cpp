// The world's contact stream: begin at the first step, silent ends, masks, the layer
// matrix, checked ids; and the broad phase against a brute-force reference.
#include "PhysicsTestHelpers.h"
#include "tests/support/LogCapture.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxContact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <tuple>
#include <vector>

using namespace physics_test;

namespace {

constexpr int kStatic = PhysicsLayers::Static;
constexpr int kDynamic = PhysicsLayers::Dynamic;
constexpr int kTarget = PhysicsLayers::Target;
constexpr int kTap = PhysicsLayers::Tap;

// A hundred units off on each axis, so moving a unit box here parts it from everything near the
// origin.
const OrientedBox kFar = MakeBox({100, 100, 100});

// A resting box at the origin and a moving box overlapping it.
class Contact : public ::testing::Test {
protected:
    // Unit boxes 0.9 apart overlap by 0.1 along x. No step is taken here, so the first Step of
    // each test is the one that finds the pair.
    void SetUp() override {
        rest = world.CreateCollider(MakeBox({0, 0, 0}), kStatic);
        world.SetUserValue(rest, 7);
        body = world.CreateBody();
        mover = world.CreateCollider(MakeBox({0.9f, 0, 0}), kDynamic, body);
    }

    // Copies the events into a vector of its own, so a test can still read them after stepping
    // again.
    std::vector<ContactEvent> StepEvents() {
        auto s = world.Step();
        return {s.begin(), s.end()};
    }

    PhysicsWorld world;
    ColliderId rest, mover;
    BodyId body;
};

TEST_F(Contact, BodyMadeOverlappingBeginsAtFirstStepThenStaysQuiet) {
    auto first = StepEvents();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].kind, ContactKind::Begin);
    EXPECT_GE(first[0].contacts.count, 1);
    EXPECT_FALSE(first[0].trigger);
    // The 7 was stored on the resting box, which shows that `other` names the resting side of the
    // pair.
    EXPECT_EQ(world.UserValue(first[0].other), 7u);

    // Still touching, even while moving inside: no repeat.
    world.SetBox(mover, MakeBox({0.8f, 0.1f, 0}));
    EXPECT_TRUE(StepEvents().empty());

    world.SetBox(mover, kFar);
    auto ended = StepEvents();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].kind, ContactKind::End);
    // The End is reported once; a pair that stays apart is quiet again.
    EXPECT_TRUE(StepEvents().empty());
}

TEST_F(Contact, DisablingEndsSilentlyAndEnablingBeginsAgain) {
    ASSERT_EQ(StepEvents().size(), 1u);
    // Either side can be switched off with the same result. Each round leaves the pair touching
    // and already begun, so the second round starts from the same state as the first.
    for (ColliderId side : {mover, rest}) {
        world.SetEnabled(side, false);
        EXPECT_TRUE(StepEvents().empty()) << "a disabled collider's pair ends without an End";
        world.SetEnabled(side, true);
        auto again = StepEvents();
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].kind, ContactKind::Begin);
    }
}

TEST_F(Contact, DestroyingEndsSilentlyAndTheIdReadsAsNone) {
    ASSERT_EQ(StepEvents().size(), 1u);
    world.DestroyCollider(rest);
    EXPECT_TRUE(StepEvents().empty());
    EXPECT_FALSE(world.IsAlive(rest));

    // Operations through the stale id do nothing and read defaults.
    world.SetBox(rest, MakeBox({0.9f, 0, 0}));
    world.SetLayer(rest, kTarget);
    world.SetEnabled(rest, true);
    world.DestroyCollider(rest);
    EXPECT_EQ(world.Layer(rest), PhysicsLayers::Default);
    EXPECT_EQ(world.UserValue(rest), 0u);
    EXPECT_FALSE(world.IsEnabled(rest));
    // Only the mover is left. The second destroy through the stale id must not lower the count
    // again.
    EXPECT_EQ(world.ColliderCount(), 1);

    // The slot is reused under a new id; the old one stays dead.
    ColliderId again = world.CreateCollider(MakeBox({0, 0, 0}), kStatic);
    // The index matches but the ids differ, so an id carries more than its slot. Code that keeps
    // an id must compare the whole id, since the index alone would match the new collider.
    EXPECT_EQ(again.index, rest.index);
    EXPECT_NE(again, rest);
    EXPECT_FALSE(world.IsAlive(rest));
    auto begun = StepEvents();
    ASSERT_EQ(begun.size(), 1u);
    EXPECT_EQ(begun[0].other, again);
}

TEST_F(Contact, DestroyedMovingColliderEndsSilently) {
    ASSERT_EQ(StepEvents().size(), 1u);
    world.DestroyCollider(mover);
    EXPECT_TRUE(StepEvents().empty());
}

TEST_F(Contact, SeatSurvivesTheBodyAndTheNextBodyBeginsInsideIt) {
    // The tip rests in its socket when the swing's body goes: no End, so the seat stays;
    // the next swing's body starts inside the socket and begins at its first step, and
    // only leaving the socket ends the contact.
    ASSERT_EQ(StepEvents().size(), 1u);
    world.DestroyBody(body);
    EXPECT_FALSE(world.IsAlive(body));
    // The collider outlives its body and merely loses it. Without a body it counts as resting, and
    // two resting colliders report nothing.
    EXPECT_TRUE(world.Body(mover).IsNone());
    EXPECT_TRUE(StepEvents().empty());

    BodyId next = world.CreateBody();
    EXPECT_NE(next, body);
    // The box has not moved, yet the contact counts as new because it now belongs to another body.
    world.SetBody(mover, next);
    auto begun = StepEvents();
    ASSERT_EQ(begun.size(), 1u);
    EXPECT_EQ(begun[0].kind, ContactKind::Begin);
    EXPECT_EQ(begun[0].body, next);

    world.SetBox(mover, kFar);
    auto ended = StepEvents();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].kind, ContactKind::End);
    EXPECT_EQ(ended[0].body, next);
}

TEST_F(Contact, MovingToAnotherBodyEndsSilentlyAndBeginsForTheNewOne) {
    ASSERT_EQ(StepEvents().size(), 1u);
    BodyId other = world.CreateBody();
    world.SetBody(mover, other);
    // A single event shows that the old body's contact is dropped without an End in the same step
    // that begins the new body's contact.
    auto ev = StepEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].kind, ContactKind::Begin);
    EXPECT_EQ(ev[0].body, other);
    // A dead body is ignored.
    world.DestroyBody(body);
    // The call leaves the present body in place; it does not detach the collider.
    world.SetBody(mover, body);
    EXPECT_EQ(world.Body(mover), other);
}

TEST_F(Contact, ExclusionOnEitherSideFilters) {
    // The joint ignores "Static" during its swing; the other side's mask counts too.
    world.SetExclusion(mover, LayerMask::Of(kStatic));
    EXPECT_TRUE(StepEvents().empty());
    world.SetExclusion(mover, LayerMask::Of(kTarget));
    ASSERT_EQ(StepEvents().size(), 1u);

    world.SetExclusion(rest, LayerMask::Of(kDynamic));
    EXPECT_TRUE(StepEvents().empty()) << "filtered during contact: ends silently";
    world.SetExclusion(rest, LayerMask::None());
    ASSERT_EQ(StepEvents().size(), 1u);
}

TEST_F(Contact, TriggerPairsReportAndSayso) {
    // Only the resting side is a trigger, which is enough to mark the pair. Contact points are
    // still worked out for it.
    world.SetTrigger(rest, true);
    auto ev = StepEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_TRUE(ev[0].trigger);
    EXPECT_GE(ev[0].contacts.count, 1);
}

// The two layers of an overlapping pair, and whether one step should report it.
struct MatrixCase {
    int moving, resting;
    bool reports;
};

TEST(PhysicsWorld, LayerMatrixDecidesWhichPairsReport) {
    // The role comes from having a body, not from the layer: a moving Static box against a resting
    // Dynamic one reports just like the reverse. Layers 9 and 10 do not collide until they are
    // enabled below.
    const MatrixCase cases[] = {
        {kDynamic, kStatic, true},    {kDynamic, kTarget, true},  {kDynamic, kTap, false},
        {kDynamic, kDynamic, false},  {kTap, kStatic, false},     {kTap, kTarget, false},
        {kStatic, kStatic, false},    {kStatic, kDynamic, true},  {PhysicsLayers::Default, PhysicsLayers::Default, true},
        {PhysicsLayers::Default, kStatic, false}, {9, 10, false},
    };
    for (const MatrixCase& mc : cases) {
        // A fresh world for each case keeps earlier contacts out of the count. The boxes overlap
        // by half in each case, so only the layers can make the result differ.
        PhysicsWorld world;
        world.CreateCollider(MakeBox({0, 0, 0}), mc.resting);
        BodyId b = world.CreateBody();
        world.CreateCollider(MakeBox({0.5f, 0, 0}), mc.moving, b);
        EXPECT_EQ(world.Step().size(), mc.reports ? 1u : 0u) << mc.moving << " vs " << mc.resting;
    }
    PhysicsWorld world;
    world.Layers().SetCollides(9, 10, true);
    world.CreateCollider(MakeBox({0, 0, 0}), 10);
    world.CreateCollider(MakeBox({0.5f, 0, 0}), 9, world.CreateBody());
    EXPECT_EQ(world.Step().size(), 1u) << "a pair the project enables";
}

TEST(PhysicsWorld, OnlyMovingAgainstRestingReports) {
    PhysicsWorld world;
    // Dynamic against Dynamic is off by default. Without this line the matrix would hide the
    // moving pairs, and the test would pass without checking the rule about bodies.
    world.Layers().SetCollides(kDynamic, kDynamic, true);
    world.CreateCollider(MakeBox({0, 0, 0}), kStatic);
    world.CreateCollider(MakeBox({0.5f, 0, 0}), kStatic);
    BodyId a = world.CreateBody(), b = world.CreateBody();
    // The three moving boxes at 10, 10.2 and 10.5 all overlap one another, two on body a and one
    // on body b. They are far from the resting pair, so no moving box touches a resting one.
    world.CreateCollider(MakeBox({10, 0, 0}), kDynamic, a);
    world.CreateCollider(MakeBox({10.5f, 0, 0}), kDynamic, b);
    world.CreateCollider(MakeBox({10.2f, 0, 0}), kDynamic, a);
    EXPECT_TRUE(world.Step().empty()) << "rest with rest, a body with itself or another body";
}

TEST(PhysicsWorld, EndsComeBeforeBeginsInSlotOrder) {
    PhysicsWorld world;
    ColliderId r0 = world.CreateCollider(MakeBox({0, 0, 0}), kStatic);
    ColliderId r1 = world.CreateCollider(MakeBox({3, 0, 0}), kStatic);
    ColliderId r2 = world.CreateCollider(MakeBox({6, 0, 0}), kTarget);
    BodyId body = world.CreateBody();
    ColliderId m0 = world.CreateCollider(MakeBox({0.5f, 0, 0}), kDynamic, body);
    ColliderId m1 = world.CreateCollider(MakeBox({2.5f, 0, 0}), kDynamic, body);
    // The starting contacts are m0 with r0 and m1 with r1, each pair half a unit apart. They must
    // be stepped in first, or there would be nothing to end.
    ASSERT_EQ(world.Step().size(), 2u);

    // m0 leaves r0 for r2 while m1 leaves r1 for r0.
    world.SetBox(m0, MakeBox({5.5f, 0, 0}));
    world.SetBox(m1, MakeBox({0.5f, 0, 0}));
    auto ev = world.Step();
    ASSERT_EQ(ev.size(), 4u);
    using T = std::tuple<ContactKind, uint32_t, uint32_t>;
    std::vector<T> got;
    for (const ContactEvent& e : ev) got.push_back({e.kind, e.self.index, e.other.index});
    // Ends come first, then Begins, each ordered by the moving collider's slot. The m0 and r2 pair
    // precedes m1 and r0 although r0 has the lower slot, so the resting side does not lead the
    // ordering.
    std::vector<T> want = {{ContactKind::End, m0.index, r0.index},
                           {ContactKind::End, m1.index, r1.index},
                           {ContactKind::Begin, m0.index, r2.index},
                           {ContactKind::Begin, m1.index, r0.index}};
    EXPECT_EQ(got, want);
}

TEST(PhysicsWorld, RefusesBadInputWithAnError) {
    PhysicsWorld world;
    LogCapture log;
    EXPECT_TRUE(world.CreateCollider(MakeBox({0, 0, 0}), 32).IsNone());
    EXPECT_TRUE(world.CreateCollider(MakeBox({0, 0, 0}), -1).IsNone());
    OrientedBox bad = MakeBox({0, 0, 0});
    // A NaN in one coordinate is enough to make the whole box refused.
    bad.center.x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(world.CreateCollider(bad).IsNone());
    EXPECT_EQ(world.ColliderCount(), 0);

    ColliderId ok = world.CreateCollider(MakeBox({1, 2, 3}), kStatic);
    // A refused change keeps the old value: the box stays at (1, 2, 3) and the layer stays Static.
    world.SetBox(ok, bad);
    world.SetLayer(ok, 99);
    EXPECT_EQ(world.Box(ok).center, (Vector3{1, 2, 3}));
    EXPECT_EQ(world.Layer(ok), kStatic);
    // One error per refusal: layers 32 and -1, the NaN box at creation, the NaN box in SetBox, and
    // layer 99.
    EXPECT_EQ(log.Count(LogSeverity::Error), 5);
}

// The broad phase must find exactly the pairs and the ray hits that testing everything
// finds: random scenes with small, long and flat boxes and a few wide floors, so that
// every axis choice and the wide list are used.
TEST(PhysicsWorld, BroadPhaseAgreesWithBruteForce) {
    std::mt19937 rng(1234);
    // Our own mapping to a range, so every toolchain builds the same scenes.
    auto uni = [&](float lo, float hi) { return lo + (hi - lo) * float(double(rng()) / 4294967296.0); };
    auto randomBox = [&](float spread) {
        // Depth stays within 1 of zero while x and y spread out, which makes overlaps frequent.
        // Thickness along z can be as small as 0, so flat boxes occur too.
        Vector3 c{uni(-spread, spread), uni(-spread, spread * 0.3f), uni(-1, 1)};
        Vector3 size{uni(0.05f, 1.5f), uni(0.05f, 1.5f), uni(0.0f, 1.0f)};
        Quaternion q = Quaternion::Euler(uni(0, 360), uni(0, 360), uni(0, 360));
        return MakeBox(c, size, q);
    };

    for (int scene = 0; scene < 6; ++scene) {
        PhysicsWorld world;
        // The spread grows from 3 to 13 over the six scenes, so the same number of boxes goes from
        // crowded to sparse.
        const float spread = 3.0f + 2.0f * float(scene);
        std::vector<ColliderId> resting, moving;
        for (int i = 0; i < 150; ++i) {
            // Every fifth box is a Target, 30 of the 150, which gives the masked rays below
            // something to select.
            int layer = (i % 5 == 0) ? kTarget : kStatic;
            resting.push_back(world.CreateCollider(randomBox(spread), layer));
        }
        // Each floor is 12 units wide in the first scene and 52 in the last, far wider than the
        // random boxes.
        for (int i = 0; i < 3; ++i)
            resting.push_back(
                world.CreateCollider(MakeBox({uni(-spread, spread), uni(-2, 2), 0}, {4 * spread, 0.2f, 3}), kStatic));
        BodyId body = world.CreateBody();
        for (int i = 0; i < 12; ++i)
            moving.push_back(world.CreateCollider(randomBox(spread), kDynamic, body));

        // Holds the pairs touching after the previous step. It starts empty, so every pair found
        // in the first step counts as a Begin.
        std::set<std::pair<uint32_t, uint32_t>> expected;
        for (int step = 0; step < 20; ++step) {
            for (ColliderId m : moving) world.SetBox(m, randomBox(spread));
            // At steps 3, 10 and 17 a resting box moves as well, so the broad phase can't treat
            // resting boxes as fixed once they are created.
            if (step % 7 == 3) world.SetBox(resting[size_t(step)], randomBox(spread));
            std::set<std::pair<uint32_t, uint32_t>> now;
            // Tests every moving box against every resting one. No layer check is needed, because
            // Dynamic collides with both Static and Target.
            for (ColliderId m : moving)
                for (ColliderId r : resting)
                    if (BoxesTouch(world.Box(m), world.Box(r))) now.insert({m.index, r.index});
            std::set<std::pair<uint32_t, uint32_t>> begins, ends;
            // Pairs that are new since the last step should begin, and pairs that are gone should
            // end.
            for (auto& p : now)
                if (!expected.count(p)) begins.insert(p);
            for (auto& p : expected)
                if (!now.count(p)) ends.insert(p);
            expected = now;

            std::set<std::pair<uint32_t, uint32_t>> gotBegins, gotEnds;
            for (const ContactEvent& e : world.Step())
                (e.kind == ContactKind::Begin ? gotBegins : gotEnds).insert({e.self.index, e.other.index});
            ASSERT_EQ(gotBegins, begins) << "scene " << scene << " step " << step;
            ASSERT_EQ(gotEnds, ends) << "scene " << scene << " step " << step;

            for (int r = 0; r < 10; ++r) {
                // At z = -20 the origin is in front of every box, so hits come from rays entering
                // a box, not from starting inside one.
                Vector3 o{uni(-spread, spread), uni(-spread, spread), -20};
                // Odd rays run straight along z, with two zero components. Even ones slant and are
                // not of unit length, with z at least 0.2 so that they head towards the scene.
                Vector3 d = r % 2 ? Vector3{0, 0, 1} : Vector3{uni(-1, 1), uni(-1, 1), uni(0.2f, 1)};
                // Rays 0, 3, 6 and 9 see only Target boxes.
                LayerMask mask = r % 3 ? LayerMask::Everything() : LayerMask::Of(kTarget);
                float best = 1e30f;
                uint32_t bestIndex = UINT32_MAX;
                for (ColliderId c : resting) {
                    float dist;
                    // On equal distances the lower slot wins. The world has to break ties the same
                    // way, or the index check below would fail.
                    if (mask.Contains(world.Layer(c)) && RayBox(world.Box(c), o, d, 500, dist) &&
                        (dist < best || (dist == best && c.index < bestIndex))) {
                        best = dist;
                        bestIndex = c.index;
                    }
                }
                for (ColliderId c : moving) {
                    float dist;
                    // Every moving box is on the Dynamic layer, so the Target mask skips them all.
                    if (mask.Contains(kDynamic) && RayBox(world.Box(c), o, d, 500, dist) &&
                        (dist < best || (dist == best && c.index < bestIndex))) {
                        best = dist;
                        bestIndex = c.index;
                    }
                }
                RaycastHit hit;
                bool got = world.RayCast(o, d, 500, mask, hit);
                ASSERT_EQ(got, bestIndex != UINT32_MAX) << "scene " << scene << " ray " << r;
                if (got) {
                    EXPECT_EQ(hit.collider.index, bestIndex);
                    // Compared without a tolerance: the world must arrive at the very float that
                    // RayBox gives when called directly.
                    EXPECT_EQ(hit.distance, best);
                }
            }
        }
    }
}

}  // namespace
