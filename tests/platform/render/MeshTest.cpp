/*
 * Checks the shared meshes that Mesh::Get returns for a table of kinds: their bounds, array sizes,
 * normals, triangle winding and identity. The first two tests walk that table, and Outward gives
 * the second the direction a vertex normal must roughly follow. The other tests probe single
 * points on the rounded shapes, and the ids and revision numbers that copying, moving and changing
 * a mesh affect.
 */
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Expected {
    MeshKind kind;
    const char* name;
    Vector3 size;
};

// A new kind is covered by the table-driven tests only once it has a row here. Sizes are full
// extents: the ring's 0.35 core radius plus half its 0.3 depth gives 0.5, half of its width of 1.
const Expected Kinds[] = {
    {MeshKind::Box, "Box", {1, 1, 1}},
    {MeshKind::Pipe, "Pipe", {1, 1, 1}},
    {MeshKind::Joint, "Joint", {1, 1, 1}},
    {MeshKind::SocketRing, "SocketRing", {1, 1, 0.3f}},
    {MeshKind::RootBody, "RootBody", {1, 1, 1}},
    {MeshKind::Sphere, "Sphere", {1, 1, 1}},
    {MeshKind::Quad, "Quad", {1, 1, 0}},
    {MeshKind::MarkCircle, "MarkCircle", {0.9f, 0.9f, 0}},
    {MeshKind::MarkTriangle, "MarkTriangle", {1, 0.9f, 0}},
    {MeshKind::MarkSquare, "MarkSquare", {0.7778175f, 0.7778175f, 0}},
    {MeshKind::MarkDiamond, "MarkDiamond", {0.64f, 1, 0}},
    {MeshKind::MarkStar, "MarkStar", {0.9510565f, 0.9045085f, 0}},
    {MeshKind::MarkCross, "MarkCross", {1, 1, 0}},
};

void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// The direction a surface point should face: away from the centre for the convex
// shapes, away from the tube's core circle for the ring, towards the camera for the quad.
Vector3 Outward(MeshKind kind, Vector3 p) {
    switch (kind) {
        case MeshKind::SocketRing: {
            // For p = (0.5, 0, 0) the nearest core point is (0.35, 0, 0), which leaves (0.15, 0,
            // 0), straight out of the tube.
            Vector3 radial = Vector3{p.x, p.y, 0}.Normalized() * 0.35f;
            return p - radial;
        }
        // Flat kinds lie at z 0, so a vertex position has no part along the facing direction and
        // could not tell front from back.
        case MeshKind::Quad:
        case MeshKind::MarkCircle:
        case MeshKind::MarkTriangle:
        case MeshKind::MarkSquare:
        case MeshKind::MarkDiamond:
        case MeshKind::MarkStar:
        case MeshKind::MarkCross: return {0, 0, -1};
        default: return p;
    }
}

}  // namespace

TEST(MeshTest, PrimitivesHaveDocumentedBoundsAndMatchingArrays) {
    for (const Expected& e : Kinds) {
        const Mesh& m = Mesh::Get(e.kind);
        SCOPED_TRACE(e.name);
        ASSERT_FALSE(m.positions.empty());
        ASSERT_EQ(m.positions.size(), m.normals.size());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
        ExpectNear(m.bounds.center, {0, 0, 0}, 1e-5f, "centre");
        ExpectNear(m.bounds.size, e.size, 1e-5f, "size");
        // The stored bounds are the ones the vertices span.
        Mesh copy = m;
        copy.RecalculateBounds();
        ExpectNear(copy.bounds.size, m.bounds.size, 1e-6f, "recomputed size");
    }
}

TEST(MeshTest, NormalsAreUnitAndFaceOutwards) {
    for (const Expected& e : Kinds) {
        const Mesh& m = Mesh::Get(e.kind);
        SCOPED_TRACE(e.name);
        for (size_t i = 0; i < m.positions.size(); ++i) {
            ASSERT_NEAR(m.normals[i].Magnitude(), 1.0f, 1e-4f) << "vertex " << i;
            ASSERT_GT(Vector3::Dot(m.normals[i], Outward(e.kind, m.positions[i])), 0.0f) << "vertex " << i;
        }
        // Every triangle winds outwards (cross product along its vertices' normals).
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            // With a at (-0.5, -0.5, 0), b at (-0.5, 0.5, 0) and c at (0.5, -0.5, 0) the cross
            // product is (0, 0, -1), which agrees with normals facing the camera. Swapping b and c
            // flips the sign, and a triangle of no area gives 0 and fails too.
            Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
            Vector3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
            ASSERT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), n), 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST(MeshTest, FlatFacesOfTheRoundedShapesPointAlongTheAxes) {
    // The pipe's side at the top points straight up, its end caps along x; the body's
    // front face points at the camera. Rounding must not tilt the flat parts.
    auto normalAt = [](const Mesh& m, Vector3 p) {
        size_t best = 0;
        float bestD = 1e9f;
        for (size_t i = 0; i < m.positions.size(); ++i) {
            float d = (m.positions[i] - p).SqrMagnitude();
            // The strict comparison keeps the first of equally near vertices; p itself need not be
            // a vertex.
            if (d < bestD) bestD = d, best = i;
        }
        return m.normals[best];
    };
    const Mesh& pipe = Mesh::Get(MeshKind::Pipe);
    ExpectNear(normalAt(pipe, {0, 0.5f, 0}), {0, 1, 0}, 1e-4f, "pipe side");
    ExpectNear(normalAt(pipe, {0.5f, 0, 0}), {1, 0, 0}, 1e-4f, "pipe end");
    const Mesh& body = Mesh::Get(MeshKind::RootBody);
    ExpectNear(normalAt(body, {0, 0, -0.5f}), {0, 0, -1}, 1e-4f, "body front");
    ExpectNear(normalAt(body, {0.5f, 0.5f, 0}), Vector3{1, 1, 0}.Normalized(), 1e-3f, "body edge");
}

TEST(MeshTest, PrimitivesAreBuiltOnceAndCopiesAreDistinctMeshes) {
    EXPECT_EQ(&Mesh::Get(MeshKind::Pipe), &Mesh::Get(MeshKind::Pipe));
    EXPECT_NE(Mesh::Get(MeshKind::Pipe).Id(), Mesh::Get(MeshKind::Joint).Id());

    Mesh copy = Mesh::Get(MeshKind::Box);
    EXPECT_NE(copy.Id(), Mesh::Get(MeshKind::Box).Id());  // a renderer must not mistake it for the original
    uint64_t id = copy.Id();
    // The id travels with the contents, and the source takes a different one, so the two objects
    // do not share an id after the move.
    Mesh moved = std::move(copy);
    EXPECT_EQ(moved.Id(), id);
    EXPECT_NE(copy.Id(), id);
    uint32_t rev = moved.Revision();
    moved.MarkChanged();
    EXPECT_NE(moved.Revision(), rev);

    // A mesh without vertices has to come out as exactly zero, hence the tolerance of 0.
    Mesh empty;
    empty.RecalculateBounds();
    ExpectNear(empty.bounds.size, {0, 0, 0}, 0, "empty");
}
