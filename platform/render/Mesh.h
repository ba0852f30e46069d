#pragma once
// CPU meshes (positions, normals, triangle indices, local bounds) and the procedural
// primitives the puzzle is built from. Each primitive is built once and shared:
// Mesh::Get(MeshKind::Pipe) always returns the same mesh.
//
// Primitives, at unit scale (designers size them with the object's scale):
//   Box         unit cube centred on the origin, flat faces; bounds 1 x 1 x 1.
//   Pipe        rounded tube along local x, radius 0.5, ends bevelled; bounds 1 x 1 x 1,
//               so a pipe whose bounds are 2 x 1 x 1 is this mesh scaled (2, 1, 1).
//   Joint       a turner's hub: a short, strongly rounded cylinder around local x (its
//               swing axis); bounds 1 x 1 x 1.
//   SocketRing  a torus around local z, its opening facing -z (the camera); outer
//               diameter 1, hole 0.4, depth 0.3; bounds 1 x 1 x 0.3.
//   RootBody    a block with rounded edges; bounds 1 x 1 x 1.
//   Sphere      radius 0.5; bounds 1 x 1 x 1.
//   Quad        unit square in the xy plane facing -z; bounds 1 x 1 x 0.
//   Mark...     flat shape marks in the xy plane facing -z, within a unit square, told
//               apart by outline alone: circle, triangle, square, diamond, star, cross.
// Every primitive is centred on its local origin. Triangles wind the same way on all of
// them (cross(b - a, c - a) points out of the surface).
#include <cstdint>
#include <vector>

#include "platform/core/Vector3.h"

enum class MeshKind : uint8_t {
    Box, Pipe, Joint, SocketRing, RootBody, Sphere, Quad,
    MarkCircle, MarkTriangle, MarkSquare, MarkDiamond, MarkStar, MarkCross
};
inline constexpr int MeshKindCount = 13;

struct MeshBounds {
    Vector3 center;
    Vector3 size;

    Vector3 Min() const { return center - size * 0.5f; }
    Vector3 Max() const { return center + size * 0.5f; }
};

class Mesh {
public:
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;    // one per position, unit length
    std::vector<uint32_t> indices;   // three per triangle
    MeshBounds bounds;

    Mesh();
    // A copy is a different mesh to a renderer (its own id); a move keeps the id.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    // The shared, lazily built primitive.
    static const Mesh& Get(MeshKind kind);

    // Fits bounds to the positions (an empty mesh gets zero bounds).
    void RecalculateBounds();
    // Call after editing a mesh that has already been drawn, so renderers upload it again.
    void MarkChanged() { ++_revision; }

    uint64_t Id() const { return _id; }
    uint32_t Revision() const { return _revision; }

private:
    uint64_t _id;
    uint32_t _revision = 0;
};
