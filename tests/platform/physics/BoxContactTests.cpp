// Hand-made box pairs run through a world: begin or not, the contact points, then end.
#include "PhysicsTestHelpers.h"
#include "platform/physics/BoxContact.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

using namespace physics_test;

namespace {

// Half the diagonal of a unit square: the distance from the centre of a unit box to its edge, and
// so its half height when turned 45 degrees.
constexpr float kRoot2Half = 0.70710678f;

// One row of the table. The resting box becomes a collider without a body and the moving box one
// that belongs to a body. When touch is false the point fields are not read.
struct PairCase {
    std::string name;
    OrientedBox resting;
    OrientedBox moving;
    bool touch;
    // Bounds on the number of points. They are equal where the geometry fixes the count, and wide,
    // such as 1 to 8, where only some valid contact is required.
    int minPoints = 0;
    int maxPoints = 0;
    std::vector<Vector3> expected;  // each must be one of the points
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

OrientedBox Unit() { return MakeBox({0, 0, 0}); }

// A box on an object under a parent: world = parent * child.
OrientedBox Child(const Matrix4x4& parent, Vector3 pos, Quaternion rot, Vector3 scale, Vector3 size) {
    // Multiplying the matrices keeps any shear the parent's scale causes, which a single position,
    // rotation and scale could not express.
    return OrientedBox::FromCollider({}, size, parent * Matrix4x4::TRS(pos, rot, scale));
}

std::vector<PairCase> Cases() {
    std::vector<PairCase> c;
    c.push_back({"apart", Unit(), MakeBox({1.5f, 0, 0}), false, 0, 0, {}});
    c.push_back({"face shared exactly", Unit(), MakeBox({1, 0, 0}), true, 4, 4,
                 {{0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}}});
    c.push_back({"face gap 1e-5", Unit(), MakeBox({1.00001f, 0, 0}), false, 0, 0, {}});
    // The faces lie at x = 0.5 and x = 0.499, and the contact points are expected midway between
    // them, at 0.4995.
    c.push_back({"face overlap 1 mm", Unit(), MakeBox({0.999f, 0, 0}), true, 4, 4,
                 {{0.4995f, 0.5f, 0.5f}, {0.4995f, -0.5f, 0.5f}, {0.4995f, 0.5f, -0.5f}, {0.4995f, -0.5f, -0.5f}}});
    // The shared area is the overlap of the two faces: y and z both run from 0 to 0.5.
    c.push_back({"face offset by half", Unit(), MakeBox({1, 0.5f, 0.5f}), true, 4, 4,
                 {{0.5f, 0, 0}, {0.5f, 0.5f, 0}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0.5f}}});
    c.push_back({"small box resting on top", Unit(), MakeBox({0, 0.75f, 0}, {0.5f, 0.5f, 0.5f}), true, 4, 4,
                 {{0.25f, 0.5f, 0.25f}, {-0.25f, 0.5f, 0.25f}, {0.25f, 0.5f, -0.25f}, {-0.25f, 0.5f, -0.25f}}});
    c.push_back({"parallel edges touching", Unit(), MakeBox({1, 1, 0}), true, 2, 2,
                 {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}}});
    // The edges are 0.0007 apart in both x and y, which is about 0.001 along the diagonal.
    c.push_back({"parallel edges 1 mm apart", Unit(), MakeBox({1.0007f, 1.0007f, 0}), false, 0, 0, {}});
    c.push_back({"corner on corner", Unit(), MakeBox({1, 1, 1}), true, 1, 1, {{0.5f, 0.5f, 0.5f}}});
    // The lower box has its top edge along x at height 0.7071, the upper one its bottom edge along
    // z at 0.6971. They cross at one point, midway at 0.7021.
    c.push_back({"edge across edge, overlapping", MakeBox({0, 0, 0}, Vector3::One(), Quaternion::Euler(45, 0, 0)),
                 MakeBox({0, 2 * kRoot2Half - 0.01f, 0}, Vector3::One(), Quaternion::Euler(0, 0, 45)), true, 1, 1,
                 {{0, kRoot2Half - 0.005f, 0}}});
    c.push_back({"edge across edge, 1 mm apart", MakeBox({0, 0, 0}, Vector3::One(), Quaternion::Euler(45, 0, 0)),
                 MakeBox({0, 2 * kRoot2Half + 0.001f, 0}, Vector3::One(), Quaternion::Euler(0, 0, 45)), false, 0, 0, {}});
    c.push_back({"rotated 45, edge on face", Unit(),
                 MakeBox({0, 0.5f + kRoot2Half, 0}, Vector3::One(), Quaternion::Euler(0, 0, 45)), true, 2, 2,
                 {{0, 0.5f, 0.5f}, {0, 0.5f, -0.5f}}});
    c.push_back({"rotated 45, edge 1e-5 above face", Unit(),
                 MakeBox({0, 0.5f + kRoot2Half + 1e-5f, 0}, Vector3::One(), Quaternion::Euler(0, 0, 45)), false, 0, 0, {}});
    // The edge reaches down to 0.49 under a face at 0.5, so the points are expected at 0.495, one
    // at each end of the edge.
    c.push_back({"rotated 45, edge sunk 1 cm", Unit(),
                 MakeBox({0, 0.49f + kRoot2Half, 0}, Vector3::One(), Quaternion::Euler(0, 0, 45)), true, 2, 2,
                 {{0, 0.495f, 0.5f}, {0, 0.495f, -0.5f}}});
    {
        // Body diagonal vertical: one corner points down into the top face.
        Quaternion q = FromTo({-1, -1, -1}, {0, -1, 0});
        // Half the body diagonal of a unit box, the distance from its centre to a corner. With the
        // centre at 0.49 + h the lowest corner is at 0.49.
        float h = std::sqrt(3.0f) * 0.5f;
        c.push_back({"corner into face", Unit(), MakeBox({0, 0.49f + h, 0}, Vector3::One(), q), true, 1, 1,
                     {{0, 0.495f, 0}}});
    }
    c.push_back({"nested", Unit(), MakeBox({0.1f, 0, 0}, {0.4f, 0.4f, 0.4f}), true, 1, 8, {}});
    c.push_back({"coincident", Unit(), Unit(), true, 1, 8, {}});
    {
        // Edges nearly parallel (1e-3 rad) along z, offset diagonally.
        Quaternion tilt = Quaternion::AngleAxis(0.0573f, {0, 1, 0});
        // A turn of 1e-3 rad swings the ends of the edge by about 0.0005 in x. The offset of
        // 1.0015 therefore still leaves about 1 mm at the closer end.
        c.push_back({"near-parallel edges 1 mm apart", Unit(), MakeBox({1.0015f, 1.001f, 0}, Vector3::One(), tilt),
                     false, 0, 0, {}});
        c.push_back({"near-parallel edges overlapping 1 mm", Unit(),
                     MakeBox({0.999f, 0.999f, 0}, Vector3::One(), tilt), true, 1, 8, {}});
        // Parallel but for float rounding: must not read as separated on a noisy edge axis.
        Quaternion hair = Quaternion::AngleAxis(1e-5f, {1, 1, 0});
        c.push_back({"parallel edges touching, turned 2e-7 rad", Unit(), MakeBox({1, 1, 0}, Vector3::One(), hair),
                     true, 1, 2, {}});
    }
    // The scale gives the resting box a half width of 1, so its face meets the left face of the
    // moving box, 1.5 - 0.5, at x = 1.
    c.push_back({"scaled by its matrix, face shared",
                 OrientedBox::FromCollider({}, Vector3::One(), Matrix4x4::TRS({}, Quaternion::Identity(), {2, 1, 1})),
                 MakeBox({1.5f, 0, 0}), true, 4, 4,
                 {{1, 0.5f, 0.5f}, {1, -0.5f, 0.5f}, {1, 0.5f, -0.5f}, {1, -0.5f, -0.5f}}});
    {
        // A child under a rotated, non-uniformly scaled parent: x stretched to 2, then turned 90 about z.
        Matrix4x4 parent = Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 90), {2, 1, 1});
        // The scale acts before the rotation, so the stretched x side ends up along world y and
        // the top face is at y = 1.
        OrientedBox child = Child(parent, {}, Quaternion::Identity(), Vector3::One(), Vector3::One());
        c.push_back({"re-parented under scaled rotated parent", child, MakeBox({0, 1.5f, 0}), true, 4, 4,
                     {{0.5f, 1, 0.5f}, {-0.5f, 1, 0.5f}, {0.5f, 1, -0.5f}, {-0.5f, 1, -0.5f}}});
    }
    {
        // Sheared: a child turned 45 about z under a parent scaled (2, 1, 1).
        Matrix4x4 parent = Matrix4x4::TRS({}, Quaternion::Identity(), {2, 1, 1});
        OrientedBox sheared = Child(parent, {}, Quaternion::Euler(0, 0, 45), Vector3::One(), Vector3::One());
        // The expected points are built from the box's own axes, because the shear makes its
        // directions and half extents awkward to write as constants.
        Vector3 u0 = sheared.axes[0], u1 = sheared.axes[1];
        float e0 = sheared.halfExtents.x;
        Quaternion along = FromTo({1, 0, 0}, u0);
        Vector3 face = u0 * e0;
        // The moving unit box is turned to line up with u0 and placed half its width beyond the
        // face. The sheared face reaches about 0.63 along u1, so the smaller box limits the
        // contact to 0.5 on either side.
        c.push_back({"sheared child, face shared", sheared, MakeBox(u0 * (e0 + 0.5f), Vector3::One(), along), true,
                     4, 4,
                     {face + u1 * 0.5f + Vector3{0, 0, 0.5f}, face - u1 * 0.5f + Vector3{0, 0, 0.5f},
                      face + u1 * 0.5f - Vector3{0, 0, 0.5f}, face - u1 * 0.5f - Vector3{0, 0, 0.5f}}});
        c.push_back({"sheared child, 1 mm gap", sheared, MakeBox(u0 * (e0 + 0.501f), Vector3::One(), along), false, 0, 0, {}});
    }
    {
        // Two boxes turned alike, sharing a face well away from the origin.
        Quaternion q = Quaternion::Euler(30, 45, 10);
        Vector3 p{7, 3, 5};
        OrientedBox a = MakeBox(p, Vector3::One(), q);
        // Moving by the unit vector axes[0] shifts the second box by exactly one width. Corners 1,
        // 3, 5 and 7 have the lowest index bit set, which selects the positive x face that the two
        // share.
        c.push_back({"turned alike, face shared off origin", a, MakeBox(p + a.axes[0], Vector3::One(), q), true, 4, 4,
                     {a.Corner(1), a.Corner(3), a.Corner(5), a.Corner(7)}});
        c.push_back({"turned alike, gap 1e-5 off origin", a, MakeBox(p + a.axes[0] * 1.00001f, Vector3::One(), q),
                     false, 0, 0, {}});
    }
    // The zero y scale leaves a box of no height in the plane y = 0.5. It must still give the four
    // corners of a full face contact.
    c.push_back({"flat box (zero scale) lying on top", Unit(),
                 OrientedBox::FromCollider({}, Vector3::One(), Matrix4x4::TRS({0, 0.5f, 0}, Quaternion::Identity(), {1, 0, 1})),
                 true, 4, 4, {{0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}}});
    // At this distance neighbouring float values are about 7.6e-6 apart. No positions are listed,
    // so only the count and the containment check apply.
    c.push_back({"face shared 100 units out", MakeBox({100, 0, 0}), MakeBox({101, 0, 0}), true, 4, 4, {}});
    return c;
}

class BoxPairTable : public ::testing::TestWithParam<PairCase> {};

TEST_P(BoxPairTable, BeginsWithPointsThenEnds) {
    const PairCase& pc = GetParam();
    PhysicsWorld world;
    ColliderId rest = world.CreateCollider(pc.resting, PhysicsLayers::Static);
    BodyId body = world.CreateBody();
    ColliderId mover = world.CreateCollider(pc.moving, PhysicsLayers::Dynamic, body);

    // The pair test is checked by itself in both orders first, so that a failure can be told apart
    // from one in the world's event handling.
    EXPECT_EQ(BoxesTouch(pc.resting, pc.moving), pc.touch);
    EXPECT_EQ(BoxesTouch(pc.moving, pc.resting), pc.touch) << "the rule must not depend on the order";

    auto events = world.Step();
    if (!pc.touch) {
        EXPECT_TRUE(events.empty());
        return;
    }
    ASSERT_EQ(events.size(), 1u);
    const ContactEvent& ev = events[0];
    EXPECT_EQ(ev.kind, ContactKind::Begin);
    // The collider on the body is reported as self although it was created second.
    EXPECT_EQ(ev.self, mover);
    EXPECT_EQ(ev.other, rest);
    EXPECT_EQ(ev.body, body);
    const int n = ev.contacts.count;
    EXPECT_GE(n, pc.minPoints);
    EXPECT_LE(n, pc.maxPoints);
    // An assertion rather than an expectation, so that a contact without points ends the test
    // here.
    ASSERT_GE(n, 1);
    for (int i = 0; i < n; ++i) {
        Vector3 p = ev.contacts.points[i];
        // A point midway between two surfaces need not lie on either box, so both are grown by 1
        // cm for the check.
        EXPECT_TRUE(InsideGrown(pc.resting, p, 0.01f) && InsideGrown(pc.moving, p, 0.01f))
            << "point " << Str(p) << " is not where the boxes meet";
    }
    for (Vector3 want : pc.expected) {
        bool found = false;
        // The points are searched in any order. The tolerance of 2e-4 is below the 5e-4 by which a
        // 1 mm overlap shifts the points, so 0.4995 is not mistaken for 0.5.
        for (int i = 0; i < n; ++i) found = found || Near(ev.contacts.points[i], want, 2e-4f);
        EXPECT_TRUE(found) << "missing contact point " << Str(want);
    }

    // Far from the resting box of every case, so the next step must report the end of the contact,
    // without points.
    world.SetBox(mover, MakeBox({50, 50, 50}));
    auto ended = world.Step();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].kind, ContactKind::End);
    EXPECT_EQ(ended[0].self, mover);
    EXPECT_EQ(ended[0].other, rest);
    EXPECT_EQ(ended[0].contacts.count, 0);
}

// Test names may hold only letters, digits and underscores, so "face gap 1e-5" becomes
// "face_gap_1e_5". Case names must stay distinct after this replacement.
INSTANTIATE_TEST_SUITE_P(Configurations, BoxPairTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             std::string s;
                             // The cast is needed because isalnum is undefined for negative char
                             // values.
                             for (char ch : info.param.name) s += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return s;
                         });

TEST(BoxContact, DeepestPointComesFirst) {
    // A small box tipped about two axes and pushed into the top face: its bottom corners
    // sink by different depths, and the lowest corner must lead.
    OrientedBox top = Unit();
    OrientedBox tipped = MakeBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::Euler(1.5f, 0, 2.5f));
    float lowest = 1e9f;
    Vector3 lowCorner;
    for (int i = 0; i < 8; ++i) {
        Vector3 c = tipped.Corner(i);
        if (c.y < lowest) {
            lowest = c.y;
            lowCorner = c;
        }
    }
    // The tilt spreads the bottom corners over about 0.035 in height, so at this depth the highest
    // one stays just above the face.
    const float depth = 0.03f;
    // The box was measured centred on the origin. This shift puts its lowest corner at 0.5 - 0.03
    // = 0.47, and the contact point is then expected at 0.485.
    tipped.center.y = 0.5f - lowest - depth;
    lowCorner.y += tipped.center.y;

    ContactPoints pts;
    ASSERT_TRUE(BoxContact(top, tipped, pts));
    // With fewer than two points the ordering check at the end would compare nothing.
    ASSERT_GE(pts.count, 2);
    EXPECT_NEAR(pts.points[0].x, lowCorner.x, 1e-4f);
    EXPECT_NEAR(pts.points[0].z, lowCorner.z, 1e-4f);
    // Midway between the surfaces: half the corner's depth below the face.
    EXPECT_NEAR(pts.points[0].y, 0.5f - depth / 2, 1e-4f);
    // A higher point is a shallower one here, so each later point must lie strictly above the
    // first.
    for (int i = 1; i < pts.count; ++i) EXPECT_GT(pts.points[i].y, pts.points[0].y) << "point " << i;
}

TEST(BoxContact, SlopStaysBelowTheGapThatMustSeparate) {
    // The rule's promise: unit boxes within ten units of the origin tell 1e-5 apart.
    EXPECT_LT(TouchSlop(MakeBox({10, 10, 10}), MakeBox({10, 10, 11})), 5e-6);
    // The slop must be above zero so that rounding does not separate boxes that share a face
    // exactly.
    EXPECT_GT(TouchSlop(Unit(), MakeBox({1, 0, 0})), 0.0);
}

}  // namespace
