/*
 * Builds the primitive shapes as indexed triangles around the origin and gives each mesh an id of
 * its own. Mesh::Get makes a shape on first request through Build, which passes an empty mesh to
 * one of the builders, fits the bounds and returns it for the cache. The builders emit vertices
 * with outward normals first, then triangles through MeshBuilder, which reads those normals to
 * settle the winding. A copied mesh gets a new id, while a move takes id and revision along.
 */
#include "Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>

#include "platform/core/Mathf.h"

namespace {

std::atomic<uint64_t> g_nextMeshId{1};

// Collects vertices and triangles; orients every triangle so that it winds outwards
// (by its vertices' normals), which keeps the builders below free of winding bookkeeping.
struct MeshBuilder {
    Mesh& mesh;

    uint32_t Vertex(Vector3 p, Vector3 n) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n.Normalized());
        return static_cast<uint32_t>(mesh.positions.size() - 1);
    }

    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = mesh.positions;
        const auto& n = mesh.normals;
        // The cross product's length is twice the area. For the quad's corners (-0.5, -0.5), (0.5,
        // -0.5), (0.5, 0.5) it is (0, 0, 1); against the normals' sum (0, 0, -3) the dot product
        // is -3, so b and c trade places. The normals must therefore be in the mesh before its
        // triangles.
        Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        if (face.SqrMagnitude() < 1e-14f) return;  // collapsed at a pole: draws nothing
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }

    // A grid of (rows + 1) x (cols + 1) vertices starting at `first`, row-major.
    void Grid(uint32_t first, int rows, int cols) {
        // Neighbouring rows are stride apart: 24 columns have 25 vertices per row, so the vertex
        // below index 0 is 25. Nothing wraps, so closed shapes repeat their first column.
        uint32_t stride = static_cast<uint32_t>(cols + 1);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                uint32_t a = first + static_cast<uint32_t>(i) * stride + static_cast<uint32_t>(j);
                uint32_t b = a + 1, c = a + stride, d = c + 1;
                Triangle(a, b, d);
                Triangle(a, d, c);
            }
    }
};

void BuildBox(Mesh& mesh) {
    MeshBuilder mb{mesh};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n;
            n[axis] = sign;
            Vector3 u, v;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            uint32_t first = mb.Vertex(n * 0.5f - u - v, n);
            mb.Vertex(n * 0.5f + u - v, n);
            mb.Vertex(n * 0.5f - u + v, n);
            mb.Vertex(n * 0.5f + u + v, n);
            mb.Grid(first, 1, 1);
        }
}

// Rounded block of half size 0.5: each face is a grid whose outer rows bend onto a
// quarter-round edge of the given radius. Spacing the bent rows by tan() keeps the
// angular steps even, so the edges shade smoothly.
void BuildRoundedBox(Mesh& mesh, float radius, int curveSteps) {
    MeshBuilder mb{mesh};
    const float h = 0.5f, inner = h - radius;
    // Grid coordinates across a face, 2 * (curveSteps + 1) of them. Radius 0.2 with 3 steps gives
    // -0.5, -0.415, -0.354, -0.3 and the mirror image: tan(45 degrees) is 1, so the ends reach the
    // full half size.
    std::vector<float> ts;
    for (int i = curveSteps; i >= 0; --i)
        ts.push_back(-inner - radius * std::tan(Mathf::PI * 0.25f * static_cast<float>(i) / curveSteps));
    for (int i = 0; i <= curveSteps; ++i)
        ts.push_back(inner + radius * std::tan(Mathf::PI * 0.25f * static_cast<float>(i) / curveSteps));
    const int n = static_cast<int>(ts.size());

    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            uint32_t first = static_cast<uint32_t>(mesh.positions.size());
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    Vector3 p;
                    p[axis] = sign * h;
                    p[ua] = ts[static_cast<size_t>(i)];
                    p[va] = ts[static_cast<size_t>(j)];
                    // core is the nearest point of the inner box, and each vertex is placed radius
                    // away from it. In the flat middle that leaves p in place; on a shared edge
                    // both faces compute the same point and normal, so they meet without a gap.
                    Vector3 core{Mathf::Clamp(p.x, -inner, inner), Mathf::Clamp(p.y, -inner, inner),
                                 Mathf::Clamp(p.z, -inner, inner)};
                    Vector3 dir = (p - core).Normalized();
                    mb.Vertex(core + dir * radius, dir);
                }
            mb.Grid(first, n - 1, n - 1);
        }
}

struct ProfilePoint {
    float x, rho;    // along the axis, distance from it
    float nx, nrho;  // the outward normal in the same plane
};

// Turns a profile around the local x axis.
void Lathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    MeshBuilder mb{mesh};
    uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    for (const ProfilePoint& pp : profile)
        for (int s = 0; s <= segments; ++s) {
            // The remainder brings the last column back to angle 0, so it matches the first
            // exactly and leaves no crack that rounding of a full turn could open.
            float a = 2.0f * Mathf::PI * static_cast<float>(s % segments) / segments;
            float c = std::cos(a), sn = std::sin(a);
            mb.Vertex({pp.x, pp.rho * c, pp.rho * sn}, {pp.nx, pp.nrho * c, pp.nrho * sn});
        }
    mb.Grid(first, static_cast<int>(profile.size()) - 1, segments);
}

// A cylinder of radius 0.5 from x = -0.5 to 0.5 whose rims are rounded with `bevel`.
void BuildRoundedCylinder(Mesh& mesh, float bevel, int bevelSteps, int segments) {
    // Runs from the centre of one cap to the centre of the other. With bevel 0.12 the first arc
    // starts at x = -0.5, rho 0.38 facing along -x, level with the cap, and ends at x = -0.38, rho
    // 0.5 facing outwards, level with the side. The strip between the two arcs is the straight
    // side.
    std::vector<ProfilePoint> profile;
    profile.push_back({-0.5f, 0.0f, -1.0f, 0.0f});
    auto arc = [&](float cx, float from, float to) {
        for (int i = 0; i <= bevelSteps; ++i) {
            float a = Mathf::Lerp(from, to, static_cast<float>(i) / bevelSteps) * Mathf::Deg2Rad;
            float c = std::cos(a), s = std::sin(a);
            profile.push_back({cx + bevel * c, 0.5f - bevel + bevel * s, c, s});
        }
    };
    arc(-0.5f + bevel, 180.0f, 90.0f);
    arc(0.5f - bevel, 90.0f, 0.0f);
    profile.push_back({0.5f, 0.0f, 1.0f, 0.0f});
    Lathe(mesh, profile, segments);
}

// The ring lies in the xy plane with its hole along z. u goes around the ring and v around the
// tube; 0.35 and 0.15 give an outer radius of 0.5 and a hole of radius 0.2.
void BuildTorus(Mesh& mesh, float major, float minor, int majorSteps, int minorSteps) {
    MeshBuilder mb{mesh};
    for (int i = 0; i <= majorSteps; ++i) {
        float u = 2.0f * Mathf::PI * static_cast<float>(i % majorSteps) / majorSteps;
        for (int j = 0; j <= minorSteps; ++j) {
            float v = 2.0f * Mathf::PI * static_cast<float>(j % minorSteps) / minorSteps;
            Vector3 n{std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v)};
            Vector3 core{major * std::cos(u), major * std::sin(u), 0};
            mb.Vertex(core + n * minor, n);
        }
    }
    // Index 0 is right only because Build passes an empty mesh; the same holds for the sphere and
    // the quad.
    mb.Grid(0, majorSteps, minorSteps);
}

void BuildSphere(Mesh& mesh, int rings, int segments) {
    MeshBuilder mb{mesh};
    for (int i = 0; i <= rings; ++i) {
        // The first and last rows gather at the poles, where one triangle of each grid cell has no
        // area and Triangle drops it.
        float lat = Mathf::PI * static_cast<float>(i) / rings;  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            float lon = 2.0f * Mathf::PI * static_cast<float>(s % segments) / segments;
            Vector3 n{std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon)};
            mb.Vertex(n * 0.5f, n);
        }
    }
    mb.Grid(0, rings, segments);
}

void BuildQuad(Mesh& mesh) {
    MeshBuilder mb{mesh};
    Vector3 n{0, 0, -1};
    mb.Vertex({-0.5f, -0.5f, 0}, n);
    mb.Vertex({0.5f, -0.5f, 0}, n);
    mb.Vertex({-0.5f, 0.5f, 0}, n);
    mb.Vertex({0.5f, 0.5f, 0}, n);
    mb.Grid(0, 1, 1);
}

// A flat fan around the origin through the given outline (counter-clockwise, radius <= 0.5).
void BuildFan(Mesh& mesh, const std::vector<Vector3>& outline) {
    MeshBuilder mb{mesh};
    const Vector3 n{0, 0, -1};
    const uint32_t centre = mb.Vertex({0, 0, 0}, n);
    for (const Vector3& p : outline) mb.Vertex(p, n);
    const uint32_t count = static_cast<uint32_t>(outline.size());
    // The remainder joins the last point to the first. Each edge of the outline must be visible
    // from the origin, or the triangles would overlap.
    for (uint32_t i = 0; i < count; ++i) mb.Triangle(centre, centre + 1 + i, centre + 1 + (i + 1) % count);
    // Centred on the origin like every primitive (a star's or triangle's outline is not).
    mesh.RecalculateBounds();
    // For the triangle mark y runs from -0.4 to 0.5, so everything moves down by 0.05. The bounds
    // are those from before the move until Build fits them again.
    const Vector3 shift = mesh.bounds.center;
    for (Vector3& p : mesh.positions) p = p - shift;
}

// Points at the given radii in turn, evenly spaced, the first straight up.
std::vector<Vector3> Ring(int points, std::initializer_list<float> radii, float turn = 0) {
    std::vector<Vector3> out;
    const std::vector<float> r(radii);
    for (int i = 0; i < points; ++i) {
        const float a = Mathf::PI / 2 + turn + 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
        // The radii repeat in turn, so at least one is needed: 10 points with 0.5 and 0.21
        // alternate tip and notch and give a star of five points.
        const float radius = r[static_cast<size_t>(i) % r.size()];
        out.push_back({radius * std::cos(a), radius * std::sin(a), 0});
    }
    return out;
}

std::vector<Vector3> CrossOutline() {
    const float a = 0.16f, b = 0.5f;
    return {{a, a, 0}, {a, b, 0}, {-a, b, 0}, {-a, a, 0}, {-b, a, 0}, {-b, -a, 0},
            {-a, -a, 0}, {-a, -b, 0}, {a, -b, 0}, {a, -a, 0}, {b, -a, 0}, {b, a, 0}};
}

std::unique_ptr<const Mesh> Build(MeshKind kind) {
    auto mesh = std::make_unique<Mesh>();
    switch (kind) {
        case MeshKind::Box: BuildBox(*mesh); break;
        case MeshKind::Pipe: BuildRoundedCylinder(*mesh, 0.12f, 3, 24); break;
        case MeshKind::Joint: BuildRoundedCylinder(*mesh, 0.3f, 4, 24); break;
        case MeshKind::SocketRing: BuildTorus(*mesh, 0.35f, 0.15f, 32, 12); break;
        case MeshKind::RootBody: BuildRoundedBox(*mesh, 0.2f, 3); break;
        case MeshKind::Sphere: BuildSphere(*mesh, 12, 24); break;
        case MeshKind::Quad: BuildQuad(*mesh); break;
        case MeshKind::MarkCircle: BuildFan(*mesh, Ring(32, {0.45f})); break;
        case MeshKind::MarkTriangle: BuildFan(*mesh, {{0, 0.5f, 0}, {-0.5f, -0.4f, 0}, {0.5f, -0.4f, 0}}); break;
        case MeshKind::MarkSquare: BuildFan(*mesh, Ring(4, {0.55f}, Mathf::PI / 4)); break;
        case MeshKind::MarkDiamond: BuildFan(*mesh, {{0, 0.5f, 0}, {-0.32f, 0, 0}, {0, -0.5f, 0}, {0.32f, 0, 0}}); break;
        case MeshKind::MarkStar: BuildFan(*mesh, Ring(10, {0.5f, 0.21f})); break;
        case MeshKind::MarkCross: BuildFan(*mesh, CrossOutline()); break;
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

Mesh::Mesh() : _id(g_nextMeshId++) {}

Mesh::Mesh(const Mesh& other)
    : positions(other.positions), normals(other.normals), indices(other.indices), bounds(other.bounds),
      _id(g_nextMeshId++) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    positions = other.positions;
    normals = other.normals;
    indices = other.indices;
    bounds = other.bounds;
    // New contents go under a fresh id, so data kept by the old id cannot pass for these.
    _id = g_nextMeshId++;
    _revision = 0;
    return *this;
}

Mesh::Mesh(Mesh&& other) noexcept
    : positions(std::move(other.positions)), normals(std::move(other.normals)), indices(std::move(other.indices)),
      bounds(other.bounds), _id(other._id), _revision(other._revision) {
    // The id went with the contents, so the source takes a new one; otherwise two meshes would
    // share it.
    other._id = g_nextMeshId++;
    other._revision = 0;
    other.bounds = {};
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this == &other) return *this;
    positions = std::move(other.positions);
    normals = std::move(other.normals);
    indices = std::move(other.indices);
    bounds = other.bounds;
    _id = other._id;
    _revision = other._revision;
    other._id = g_nextMeshId++;
    other._revision = 0;
    other.bounds = {};
    return *this;
}

const Mesh& Mesh::Get(MeshKind kind) {
    static std::array<std::unique_ptr<const Mesh>, MeshKindCount> cache;
    auto& slot = cache[static_cast<size_t>(kind)];
    // Built once and kept, so the returned reference stays valid. The slot is filled without a
    // lock, so first requests must not run at the same time.
    if (!slot) slot = Build(kind);
    return *slot;
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starts at the first vertex, not at zero, so a mesh away from the origin does not get bounds
    // that stretch to it.
    Vector3 lo = positions[0], hi = positions[0];
    for (const Vector3& p : positions)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    bounds.center = (lo + hi) * 0.5f;
    bounds.size = hi - lo;
}
