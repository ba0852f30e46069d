// Boxes of box colliders under world matrices: plain, rotated, sheared, flat, mirrored.
#include "PhysicsTestHelpers.h"
#include "platform/physics/OrientedBox.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace physics_test;

namespace {

void ExpectOrthonormal(const OrientedBox& b) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.axes[i].Magnitude(), 1.0f, 1e-6f) << "axis " << i;
        for (int j = i + 1; j < 3; ++j) EXPECT_NEAR(Vector3::Dot(b.axes[i], b.axes[j]), 0.0f, 1e-6f) << i << j;
    }
}

TEST(OrientedBox, RotatedScaledObjectMapsItsCornersExactly) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 70, -20), {2, 0.5f, 3});
    Vector3 center{0.1f, -0.2f, 0.3f}, size{1.8f, 1, 1};
    OrientedBox b = OrientedBox::FromCollider(center, size, m);
    ExpectOrthonormal(b);
    EXPECT_TRUE(Near(b.center, m.MultiplyPoint(center), 1e-6f));
    EXPECT_TRUE(Near(b.halfExtents, Vector3{1.8f, 0.25f, 1.5f}, 1e-6f)) << Str(b.halfExtents);
    // Every corner of the collider lands on a corner of the box.
    for (int i = 0; i < 8; ++i) {
        Vector3 local{(i & 1) ? 0.9f : -0.9f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        EXPECT_TRUE(Near(m.MultiplyPoint(center + local), b.Corner(i), 1e-5f)) << i;
    }
}

TEST(OrientedBox, ShearedColumnsAreMadeOrthonormalInXYZOrder) {
    // Turned 45 about z under a parent scaled (2, 1, 1): the columns are not orthogonal.
    Matrix4x4 m = Matrix4x4::TRS({}, Quaternion::Identity(), {2, 1, 1}) *
                  Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 45), Vector3::One());
    ASSERT_GT(std::fabs(Vector3::Dot(m.Column(0), m.Column(1))), 1.0f);
    OrientedBox b = OrientedBox::FromCollider({}, Vector3::One(), m);
    ExpectOrthonormal(b);
    // x keeps column x's direction; z is normal to the face spanned by columns x and y.
    EXPECT_TRUE(Near(b.axes[0], m.Column(0).Normalized(), 1e-6f));
    EXPECT_TRUE(Near(b.axes[2], Vector3::Cross(m.Column(0), m.Column(1)).Normalized(), 1e-6f));
    // Half extents from the projected lengths: |c0|, then c1 without its part along x.
    EXPECT_NEAR(b.halfExtents.x, 0.5f * std::sqrt(2.5f), 1e-5f);
    EXPECT_NEAR(b.halfExtents.y, 0.5f * 2.0f / std::sqrt(2.5f), 1e-5f);
    EXPECT_NEAR(b.halfExtents.z, 0.5f, 1e-6f);
    // The volume of the sheared box is kept.
    EXPECT_NEAR(8 * b.halfExtents.x * b.halfExtents.y * b.halfExtents.z, 2.0f, 1e-5f);
    // The centres of the x and z faces of the collider lie on the box's faces.
    for (Vector3 p : {Vector3{0.5f, 0, 0}, Vector3{0, 0, 0.5f}}) {
        Vector3 w = m.MultiplyPoint(p);
        EXPECT_TRUE(InsideGrown(b, w, 1e-5f));
        EXPECT_FALSE(InsideGrown(b, w, -1e-4f)) << "on the surface, not inside";
    }
}

TEST(OrientedBox, ZeroScaleGivesAFlatBoxWithAWholeFrame) {
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 scale = Vector3::One();
        scale[axis] = 0;
        Matrix4x4 m = Matrix4x4::TRS({0, 1, 0}, Quaternion::Euler(0, 30, 0), scale);
        OrientedBox b = OrientedBox::FromCollider({}, {2, 2, 2}, m);
        ExpectOrthonormal(b);
        EXPECT_TRUE(b.IsFinite());
        EXPECT_EQ(b.halfExtents[axis], 0.0f) << axis;
        EXPECT_NEAR(b.halfExtents[(axis + 1) % 3], 1.0f, 1e-6f);
    }
    OrientedBox none = OrientedBox::FromCollider({1, 1, 1}, Vector3::One(),
                                                 Matrix4x4::TRS({5, 0, 0}, Quaternion::Identity(), Vector3::Zero()));
    ExpectOrthonormal(none);
    EXPECT_EQ(none.center, (Vector3{5, 0, 0}));
    EXPECT_EQ(none.halfExtents, Vector3::Zero());
}

TEST(OrientedBox, MirroredScaleAndNegativeSizeCoverTheSameCorners) {
    Matrix4x4 m = Matrix4x4::TRS({0, 0, 2}, Quaternion::Euler(0, 0, 30), {-1, 2, 1});
    OrientedBox b = OrientedBox::FromCollider({}, {1, -1, 1}, m);
    ExpectOrthonormal(b);
    EXPECT_TRUE(Near(b.halfExtents, Vector3{0.5f, 1, 0.5f}, 1e-6f));
    for (int i = 0; i < 8; ++i) {
        Vector3 local{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        EXPECT_TRUE(InsideGrown(b, m.MultiplyPoint(local), 1e-5f)) << i;
    }
}

TEST(OrientedBox, BoundsEncloseTheCorners) {
    OrientedBox b = MakeBox({1, 2, 3}, {1, 2, 3}, Quaternion::Euler(20, 40, 60));
    Aabb a = b.Bounds();
    for (int i = 0; i < 8; ++i) {
        Vector3 c = b.Corner(i);
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(a.min[k], c[k] + 1e-6f);
            EXPECT_GE(a.max[k], c[k] - 1e-6f);
        }
    }
}

}  // namespace
