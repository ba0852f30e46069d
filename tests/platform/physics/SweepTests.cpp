// Contacts along the path: a body that says how it turned is tested along that turn. The
// reference is the same turn cut into many small unswept steps.
#include "PhysicsTestHelpers.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

using namespace physics_test;

namespace {

constexpr int kStatic = PhysicsLayers::Static;
constexpr int kDynamic = PhysicsLayers::Dynamic;
constexpr float kLength = 5;
const Vector3 kAxis{0, 0, 1};

// A bar from the pivot (the origin) to radius 5, pointing along `degrees` about z.
OrientedBox Bar(float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, kAxis);
    return MakeBox(q * Vector3{kLength / 2, 0, 0}, {kLength, 0.25f, 0.25f}, q);
}

// A box centred at `radius` along `degrees`.
OrientedBox Block(float radius, float degrees, Vector3 size = {0.3f, 0.3f, 0.5f}, float tilt = 0) {
    Quaternion q = Quaternion::AngleAxis(degrees, kAxis);
    return MakeBox(q * Vector3{radius, 0, 0}, size, Quaternion::AngleAxis(degrees + tilt, kAxis));
}

struct Seen {
    ContactKind kind;
    uint32_t other;
    bool operator==(const Seen&) const = default;
};

class Sweep : public ::testing::Test {
protected:
    void Start(float degrees) {
        body = world.CreateBody();
        bar = world.CreateCollider(Bar(degrees), kDynamic, body);
        world.Step();
        at = degrees;
    }
    // Turns the bar by `by` degrees in one step, said or not.
    std::vector<ContactEvent> Turn(float by, bool said = true) {
        at += by;
        world.SetBox(bar, Bar(at));
        if (said) world.SetBodyTurn(body, {0, 0, 0}, kAxis, by);
        auto s = world.Step();
        return {s.begin(), s.end()};
    }
    static std::vector<Seen> Kinds(const std::vector<ContactEvent>& events) {
        std::vector<Seen> out;
        for (const ContactEvent& e : events) out.push_back({e.kind, e.other.index});
        return out;
    }

    PhysicsWorld world;
    BodyId body;
    ColliderId bar;
    float at = 0;
};

TEST_F(Sweep, ASocketPassedThroughInOneStepBeginsAndEndsThere) {
    ColliderId pin = world.CreateCollider(Block(4, 90), kStatic);
    Start(0);
    auto unsaid = Turn(180, false);
    EXPECT_TRUE(unsaid.empty()) << "where it ends it touches nothing";

    at = 0;
    world.SetBox(bar, Bar(0));
    world.Step();
    auto ev = Turn(180);
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(Kinds(ev), (std::vector<Seen>{{ContactKind::Begin, pin.index}, {ContactKind::End, pin.index}}));
    // The bar (half width 0.125) meets the block (half 0.15 at radius 4) about 4.3 degrees
    // before 90, and leaves it as far past.
    const float beginAt = 180 * ev[0].along, endAt = 180 * ev[1].along;
    EXPECT_NEAR(beginAt, 90 - 4.3f, 1.0f);
    EXPECT_NEAR(endAt, 90 + 4.3f, 1.0f);
    EXPECT_NEAR(ev[0].turnAfter, 180 - beginAt, 1e-3f);
    ASSERT_GE(ev[0].contacts.count, 1);
    // The points are those of the first touching pose: on the block, and on the bar there.
    const OrientedBox there = Bar(beginAt);
    for (int i = 0; i < ev[0].contacts.count; ++i) {
        EXPECT_TRUE(InsideGrown(world.Box(pin), ev[0].contacts.points[size_t(i)], 0.02f));
        EXPECT_TRUE(InsideGrown(there, ev[0].contacts.points[size_t(i)], 0.02f));
    }
}

TEST_F(Sweep, TheTurnsOwnWayRoundNotTheShortOne) {
    // +270 and -90 end at the same pose; only the long way passes the block at 135.
    ColliderId block = world.CreateCollider(Block(3, 135), kStatic);
    Start(0);
    EXPECT_TRUE(Turn(-90).empty());
    at = 0;
    world.SetBox(bar, Bar(0));
    world.Step();
    EXPECT_EQ(Kinds(Turn(270)), (std::vector<Seen>{{ContactKind::Begin, block.index}, {ContactKind::End, block.index}}));
    // A full turn comes back where it started and still meets it.
    EXPECT_EQ(Kinds(Turn(360)), (std::vector<Seen>{{ContactKind::Begin, block.index}, {ContactKind::End, block.index}}));
}

TEST_F(Sweep, EventsComeInPathOrderNotSlotOrder) {
    ColliderId far = world.CreateCollider(Block(3, 80), kStatic);
    ColliderId seat = world.CreateCollider(Block(2, 100, {0.6f, 0.6f, 0.5f}), kStatic);  // ends inside it
    ColliderId near = world.CreateCollider(Block(4, 40), kStatic);
    Start(0);
    auto ev = Turn(100);
    EXPECT_EQ(Kinds(ev), (std::vector<Seen>{{ContactKind::Begin, near.index},
                                            {ContactKind::End, near.index},
                                            {ContactKind::Begin, far.index},
                                            {ContactKind::End, far.index},
                                            {ContactKind::Begin, seat.index}}));
    for (size_t i = 1; i < ev.size(); ++i) EXPECT_LE(ev[i - 1].along, ev[i].along);
    EXPECT_TRUE(Turn(0, false).empty()) << "the seat it ended in is known as touching";
}

// Scenes of blocks on the bar's arc, far enough apart that no two contacts change within
// one pose of each other: one swept step reports what 0.05 degree steps report, in order.
TEST_F(Sweep, OneSweptStepSeesWhatSmallStepsSee) {
    uint64_t seed = 12345;
    auto next01 = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return float(double(seed >> 40) / double(1ull << 24));
    };
    size_t seen = 0;
    for (int scene = 0; scene < 24; ++scene) {
        SCOPED_TRACE(scene);
        PhysicsWorld fine, swept;
        for (int i = 0; i < 8; ++i) {
            const OrientedBox b = Block(2 + 2 * next01(), 45.0f * float(i) + 6 * (next01() - 0.5f),
                                        {0.2f + 0.4f * next01(), 0.2f + 0.4f * next01(), 0.5f}, 90 * next01());
            fine.CreateCollider(b, kStatic);
            swept.CreateCollider(b, kStatic);
        }
        const float from = 360 * next01();
        const float by = (next01() < 0.5f ? -1.0f : 1.0f) * (10 + 390 * next01());
        const BodyId fb = fine.CreateBody(), sb = swept.CreateBody();
        const ColliderId fbar = fine.CreateCollider(Bar(from), kDynamic, fb);
        const ColliderId sbar = swept.CreateCollider(Bar(from), kDynamic, sb);
        fine.Step();
        swept.Step();

        std::vector<Seen> want;
        const int steps = int(std::fabs(by) / 0.05f);
        for (int k = 1; k <= steps; ++k) {
            fine.SetBox(fbar, Bar(from + by * float(k) / float(steps)));
            for (const ContactEvent& e : fine.Step()) want.push_back({e.kind, e.other.index});
        }
        swept.SetBox(sbar, Bar(from + by));
        swept.SetBodyTurn(sb, {0, 0, 0}, kAxis, by);
        std::vector<ContactEvent> got;
        for (const ContactEvent& e : swept.Step()) got.push_back(e);
        EXPECT_EQ(Kinds(got), want) << "from " << from << " by " << by;
        seen += want.size();
        for (const ContactEvent& e : got) EXPECT_NEAR(e.turnAfter, by * (1 - e.along), 1e-2f);
    }
    EXPECT_GT(seen, 24u * 4) << "the scenes should cross blocks";
}

// The same out of the screen plane: a tilted turn axis through an offset pivot, and blocks
// turned every way, so that edge axes and both boxes' faces decide the contacts.
TEST_F(Sweep, OneSweptStepSeesWhatSmallStepsSeeInAnyTilt) {
    uint64_t seed = 777;
    auto next01 = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return float(double(seed >> 40) / double(1ull << 24));
    };
    const Vector3 pivot{0.5f, -1, 0.25f};
    const Vector3 axis = Vector3{0.3f, -0.4f, 1}.Normalized();
    // The bar at rest points along a direction across the axis; it turns about the axis.
    const Vector3 out = Vector3::Cross(axis, Vector3{0, 1, 0}).Normalized();
    const Quaternion lay = FromTo(Vector3{1, 0, 0}, out);
    auto tiltedBar = [&](float degrees) {
        const Quaternion q = Quaternion::AngleAxis(degrees, axis) * lay;
        return MakeBox(pivot + q * Vector3{kLength / 2, 0, 0}, {kLength, 0.25f, 0.3f}, q);
    };
    size_t seen = 0;
    for (int scene = 0; scene < 16; ++scene) {
        SCOPED_TRACE(scene);
        PhysicsWorld fine, swept;
        for (int i = 0; i < 6; ++i) {
            const float at = 60.0f * float(i) + 10 * (next01() - 0.5f);
            const Vector3 onArc = pivot + Quaternion::AngleAxis(at, axis) * (out * (1.5f + 3 * next01()));
            const Quaternion turn = Quaternion::Euler(360 * next01(), 360 * next01(), 360 * next01());
            const OrientedBox b = MakeBox(onArc + axis * (0.4f * (next01() - 0.5f)),
                                          {0.2f + 0.5f * next01(), 0.2f + 0.5f * next01(), 0.2f + 0.5f * next01()}, turn);
            fine.CreateCollider(b, kStatic);
            swept.CreateCollider(b, kStatic);
        }
        const float from = 360 * next01();
        const float by = (next01() < 0.5f ? -1.0f : 1.0f) * (10 + 390 * next01());
        const BodyId fb = fine.CreateBody(), sb = swept.CreateBody();
        const ColliderId fbar = fine.CreateCollider(tiltedBar(from), kDynamic, fb);
        const ColliderId sbar = swept.CreateCollider(tiltedBar(from), kDynamic, sb);
        fine.Step();
        swept.Step();

        std::vector<Seen> want;
        std::vector<float> wantAt;  // degrees turned where each was seen
        const int steps = int(std::fabs(by) / 0.05f);
        for (int k = 1; k <= steps; ++k) {
            fine.SetBox(fbar, tiltedBar(from + by * float(k) / float(steps)));
            for (const ContactEvent& e : fine.Step()) {
                want.push_back({e.kind, e.other.index});
                wantAt.push_back(by * float(k) / float(steps));
            }
        }
        swept.SetBox(sbar, tiltedBar(from + by));
        swept.SetBodyTurn(sb, pivot, axis, by);
        std::vector<ContactEvent> got;
        for (const ContactEvent& e : swept.Step()) got.push_back(e);
        ASSERT_EQ(Kinds(got), want) << "from " << from << " by " << by;
        // Each is seen at the first pose past where it happens; the poses lie at most half
        // the thinnest half extent (the bar's 0.125 at most) apart at the bar's tip (about 5
        // from the axis).
        const float spacing = 0.0625f / 5.0f * 57.29578f;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(by * got[i].along, wantAt[i], spacing + 0.06f) << i;
        seen += want.size();
    }
    EXPECT_GT(seen, 16u * 4) << "the scenes should cross blocks";
}

TEST_F(Sweep, RebaseTakesThePoseSetNowWithoutEvents) {
    ColliderId block = world.CreateCollider(Block(4, 90), kStatic);
    Start(0);
    auto ev = Turn(180);
    ASSERT_EQ(ev.size(), 2u);
    // A crash puts the bar back where it first touched: the pair touches there, unreported.
    at = 180 * ev[0].along;
    world.SetBox(bar, Bar(at));
    world.Rebase(body);
    EXPECT_TRUE(Turn(0, false).empty());
    EXPECT_EQ(Kinds(Turn(-45)), (std::vector<Seen>{{ContactKind::End, block.index}}));
}

TEST_F(Sweep, StepBodyStepsThatBodyAlone) {
    ColliderId block = world.CreateCollider(Block(4, 90), kStatic);
    ColliderId other = world.CreateCollider(MakeBox({20, 0, 0}), kStatic);
    Start(0);
    BodyId second = world.CreateBody();
    ColliderId mover = world.CreateCollider(MakeBox({30, 0, 0}), kDynamic, second);
    world.Step();
    world.SetBox(mover, MakeBox({20.5f, 0, 0}));  // now touching `other`, not yet stepped
    at = 180;
    world.SetBox(bar, Bar(at));
    world.SetBodyTurn(body, {0, 0, 0}, kAxis, 180);
    auto ev = world.StepBody(body);
    EXPECT_EQ(Kinds({ev.begin(), ev.end()}),
              (std::vector<Seen>{{ContactKind::Begin, block.index}, {ContactKind::End, block.index}}));
    auto rest = world.Step();
    EXPECT_EQ(Kinds({rest.begin(), rest.end()}), (std::vector<Seen>{{ContactKind::Begin, other.index}}));
}

TEST_F(Sweep, ATurnThatDoesNotMatchThePosesIsTestedWhereItEnds) {
    world.CreateCollider(Block(4, 90), kStatic);
    ColliderId end = world.CreateCollider(Block(3, 170), kStatic);
    Start(0);
    // Says 180 degrees but the bar went to 170 some other way: only the end pose counts.
    at = 170;
    world.SetBox(bar, Bar(at));
    world.SetBodyTurn(body, {0, 0, 0}, kAxis, 180);
    auto ev = world.Step();
    EXPECT_EQ(Kinds({ev.begin(), ev.end()}), (std::vector<Seen>{{ContactKind::Begin, end.index}}));
    EXPECT_EQ(ev[0].along, 1.0f);
    EXPECT_EQ(ev[0].turnAfter, 0.0f);
}

}  // namespace
