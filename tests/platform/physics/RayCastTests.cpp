// Ray casts against a small scene: hits, misses, grazing rays, distance limits, masks,
// triggers, disabled and moving colliders.
#include "PhysicsTestHelpers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayBox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

using namespace physics_test;

namespace {

// The values are indexes into `ids`, and the digit in each name repeats its value. None marks an
// expected miss and must never be used as an index.
enum Box { Near0, Far1, Trigger2, Turned3, Disabled4, Moving5, Long6, None = -1 };

class RayScene : public ::testing::Test {
protected:
    // No Step is called here or in the tests on this scene, so ray casts have to work on colliders
    // that were never stepped.
    void SetUp() override {
        const int tap = PhysicsLayers::Tap;
        // This box and Far1 lie on the same line along z, with near faces at 4.5 and 9.5. They are
        // on different layers, so a mask can pick the farther one.
        ids[Near0] = world.CreateCollider(MakeBox({0, 0, 5}), tap);
        ids[Far1] = world.CreateCollider(MakeBox({0, 0, 10}), PhysicsLayers::Static);
        ids[Trigger2] = world.CreateCollider(MakeBox({3, 0, 5}), tap);
        world.SetTrigger(ids[Trigger2], true);
        // Turned 45 degrees about y, the box points an edge at a ray along z. That edge is half a
        // diagonal from the centre, 0.7071 instead of 0.5.
        ids[Turned3] =
            world.CreateCollider(MakeBox({-3, 0, 5}, Vector3::One(), Quaternion::Euler(0, 45, 0)), tap);
        ids[Disabled4] = world.CreateCollider(MakeBox({0, 3, 5}), tap);
        world.SetEnabled(ids[Disabled4], false);
        BodyId body = world.CreateBody();
        ids[Moving5] = world.CreateCollider(MakeBox({6, 0, 5}), PhysicsLayers::Dynamic, body);
        // Local size 1 on an object scaled 4 along z: spans z 8..12.
        ids[Long6] = world.CreateCollider(
            OrientedBox::FromCollider({}, Vector3::One(), Matrix4x4::TRS({0, -3, 10}, Quaternion::Identity(), {1, 1, 4})),
            PhysicsLayers::Static);
    }

    PhysicsWorld world;
    ColliderId ids[7];
};

struct RayCase {
    std::string name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    LayerMask mask;
    // An int rather than the enum; it selects the expected id from `ids` unless it is None.
    int expect;  // Box, or None
    // Distance and point keep their defaults in the miss cases, where they are not checked.
    float distance = 0;
    Vector3 point{};
};

// GoogleTest finds this by its name and uses it to print the parameter, so a failing case shows
// its name.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

const LayerMask kAll = LayerMask::Everything();
const LayerMask kTap = LayerMask::Of(PhysicsLayers::Tap);
// This is a mask for casting, not a layer index; creating a collider takes PhysicsLayers::Static
// itself.
const LayerMask kStatic = LayerMask::Of(PhysicsLayers::Static);
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<RayCase> RayCases() {
    return {
        {"straight hit", {0, 0, 0}, {0, 0, 1}, 500, kAll, Near0, 4.5f, {0, 0, 4.5f}},
        {"mask skips the nearer box", {0, 0, 0}, {0, 0, 1}, 500, kStatic, Far1, 9.5f, {0, 0, 9.5f}},
        {"no mask, no hit", {0, 0, 0}, {0, 0, 1}, 500, LayerMask::None(), None},
        {"limit short of the face", {0, 0, 0}, {0, 0, 1}, 4.49f, kAll, None},
        {"limit exactly at the face", {0, 0, 0}, {0, 0, 1}, 4.5f, kAll, Near0, 4.5f, {0, 0, 4.5f}},
        {"infinite limit", {0, 0, -1000}, {0, 0, 1}, kInf, kStatic, Far1, 1009.5f, {0, 0, 9.5f}},
        {"negative limit", {0, 0, 0}, {0, 0, 1}, -1, kAll, None},
        {"passes beside", {0.6f, 0, 0}, {0, 0, 1}, 500, kAll, None},
        {"grazes a face", {0.5f, 0, 0}, {0, 0, 1}, 500, kAll, Near0, 4.5f, {0.5f, 0, 4.5f}},
        {"grazes an edge", {0.5f, 0.5f, 0}, {0, 0, 1}, 500, kAll, Near0, 4.5f, {0.5f, 0.5f, 4.5f}},
        {"just outside the edge", {0.50001f, 0.5f, 0}, {0, 0, 1}, 500, kTap, None},
        {"trigger is hit", {3, 0, 0}, {0, 0, 1}, 500, kTap, Trigger2, 4.5f, {3, 0, 4.5f}},
        {"turned box, its edge first", {-3, 0, 0}, {0, 0, 1}, 500, kTap, Turned3, 5 - 0.70710678f,
         {-3, 0, 5 - 0.70710678f}},
        {"turned box from the side", {-10, 0, 5}, {1, 0, 0}, 500, kTap, Turned3, 7 - 0.70710678f,
         {-3.70710678f, 0, 5}},
        {"disabled box is not hit", {0, 3, 0}, {0, 0, 1}, 500, kAll, None},
        {"moving collider is hit", {6, 0, 0}, {0, 0, 1}, 500, LayerMask::Of(PhysicsLayers::Dynamic), Moving5, 4.5f,
         {6, 0, 4.5f}},
        {"origin inside hits at 0", {0, 0, 5}, {0, 0, 1}, 500, kTap, Near0, 0, {0, 0, 5}},
        {"origin on the face hits at 0", {0, 0, 4.5f}, {0, 0, 1}, 500, kTap, Near0, 0, {0, 0, 4.5f}},
        {"box behind the origin", {0, 0, 20}, {0, 0, 1}, 500, kAll, None},
        {"direction not of unit length", {0, 0, 0}, {0, 0, 2}, 500, kAll, Near0, 4.5f, {0, 0, 4.5f}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 500, kAll, None},
        {"diagonal onto an edge", {-2, -2, 5}, {1, 1, 0}, 500, kTap, Near0, 2.1213203f, {-0.5f, -0.5f, 5}},
        {"box scaled by its matrix", {0, -3, 0}, {0, 0, 1}, 500, kStatic, Long6, 8, {0, -3, 8}},
    };
}

// Joins the scene to the table, so each row runs as a test with a newly built world.
class RayTable : public RayScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTable, FirstHit) {
    const RayCase& rc = GetParam();
    RaycastHit hit;
    bool got = world.RayCast(rc.origin, rc.direction, rc.maxDistance, rc.mask, hit);
    // Returns before the lookup below, since None would index `ids` at -1.
    if (rc.expect == None) {
        EXPECT_FALSE(got) << "hit slot " << hit.collider.index << " at " << hit.distance;
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider, ids[rc.expect]);
    // Near 1009.5 neighbouring floats are about 6e-5 apart, so in the infinite limit case this
    // tolerance accepts only the exact value.
    EXPECT_NEAR(hit.distance, rc.distance, 1e-5f);
    EXPECT_TRUE(Near(hit.point, rc.point, 1e-5f)) << Str(hit.point);
}

INSTANTIATE_TEST_SUITE_P(Rays, RayTable, ::testing::ValuesIn(RayCases()),
                         [](const ::testing::TestParamInfo<RayCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must be unique. "trigger is hit" becomes
                             // "trigger_is_hit", so two rows that differ only in punctuation would
                             // clash.
                             std::string s;
                             // The cast is needed because std::isalnum is undefined for negative
                             // values, which a plain char can hold.
                             for (char ch : info.param.name) s += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return s;
                         });

TEST_F(RayScene, RayCastAllListsEveryHitNearestFirst) {
    std::vector<RaycastHit> hits;
    // The return value is the number of hits. The other boxes lie off this line and do not appear.
    ASSERT_EQ(world.RayCastAll({0, 0, 0}, {0, 0, 1}, 500, kAll, hits), 2);
    EXPECT_EQ(hits[0].collider, ids[Near0]);
    EXPECT_EQ(hits[1].collider, ids[Far1]);
    EXPECT_FLOAT_EQ(hits[1].distance, 9.5f);
    // The list is replaced, not appended to.
    EXPECT_EQ(world.RayCastAll({0, 0, 0}, {0, 0, 1}, 5, kAll, hits), 1);
    // A limit of 5 reaches the face at 4.5 but not the one at 9.5, so the earlier second entry
    // must be gone.
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(RayScene, SeesChangesMadeSinceTheLastStep) {
    RaycastHit hit;
    world.SetEnabled(ids[Disabled4], true);
    ASSERT_TRUE(world.RayCast({0, 3, 0}, {0, 0, 1}, 500, kTap, hit));
    EXPECT_EQ(hit.collider, ids[Disabled4]);

    // Centred at 2, the unit box has its near face at 1.5. An answer of 4.5 would mean the cast
    // used the old place.
    world.SetBox(ids[Near0], MakeBox({0, 0, 2}));
    ASSERT_TRUE(world.RayCast({0, 0, 0}, {0, 0, 1}, 500, kTap, hit));
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);

    world.DestroyCollider(ids[Near0]);
    // The mask has to be kAll here, because Far1 is on Static and kTap would not see it.
    ASSERT_TRUE(world.RayCast({0, 0, 0}, {0, 0, 1}, 500, kAll, hit));
    EXPECT_EQ(hit.collider, ids[Far1]);
}

TEST(RayBox, LongRaysStayExact) {
    // A tap ray from far away keeps its distance to well below a millimetre.
    OrientedBox box = MakeBox({1.25f, -0.75f, 0}, {0.3f, 0.2f, 0.4f}, Quaternion::Euler(0, 0, 30));
    float d = 0;
    ASSERT_TRUE(RayBox(box, {1.25f, -0.75f, -499.8f}, {0, 0, 1}, 500, d));
    // The near face is at z = -0.2, since a turn about z leaves the depth alone, so the distance
    // is 499.8 - 0.2 = 499.6. Floats there are about 3e-5 apart, which leaves room for roughly
    // three steps of rounding.
    EXPECT_NEAR(d, 499.6f, 1e-4f);
}

}  // namespace
