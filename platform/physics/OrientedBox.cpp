#include "OrientedBox.h"

#include "Vector3d.h"

#include <cmath>

namespace {
using D3 = Vector3d;
D3 ToD(Vector3 v) { return D3{v}; }
double Dot(D3 a, D3 b) { return D3::Dot(a, b); }
D3 Sub(D3 a, D3 b, double s) { return a - b * s; }
D3 Scaled(D3 a, double s) { return a * s; }
Vector3 ToF(D3 v) { return v.ToFloat(); }

// Below this length (relative to the largest column) a column counts as collapsed.
constexpr double kCollapsed = 1e-9;
}  // namespace

OrientedBox OrientedBox::AxisAligned(Vector3 center, Vector3 size) {
    OrientedBox b;
    b.center = center;
    b.halfExtents = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    return b;
}

OrientedBox OrientedBox::FromCollider(Vector3 localCenter, Vector3 size, const Matrix4x4& world) {
    OrientedBox b;
    b.center = world.MultiplyPoint(localCenter);

    const D3 columns[3] = {ToD(world.Column(0)), ToD(world.Column(1)), ToD(world.Column(2))};
    double largest = 0;
    for (const D3& c : columns) largest = std::fmax(largest, std::sqrt(Dot(c, c)));
    const double floor = largest * kCollapsed;
    const D3 worldAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    D3 axes[3];
    double lengths[3];
    bool collapsed[3];
    // Gram-Schmidt over the columns that have length, in x, y, z order.
    for (int i = 0; i < 3; ++i) {
        D3 v = columns[i];
        for (int k = 0; k < i; ++k)
            if (!collapsed[k]) v = Sub(v, axes[k], Dot(v, axes[k]));
        double len = std::sqrt(Dot(v, v));
        collapsed[i] = !(len > floor && len > 0);
        lengths[i] = collapsed[i] ? 0 : len;
        if (!collapsed[i]) axes[i] = Scaled(v, 1.0 / len);
    }
    // A collapsed column (zero scale) leaves the others as they are and takes the first
    // world axis that is independent of the axes chosen so far: the box is flat, its frame
    // stays orthonormal.
    for (int i = 0; i < 3; ++i) {
        if (!collapsed[i]) continue;
        for (const D3& w : worldAxes) {
            D3 u = w;
            for (int k = 0; k < 3; ++k)
                if (!collapsed[k] || k < i) u = Sub(u, axes[k], Dot(u, axes[k]));
            double ul = std::sqrt(Dot(u, u));
            if (ul > 0.5) {
                axes[i] = Scaled(u, 1.0 / ul);
                break;
            }
        }
    }
    const float sizes[3] = {size.x, size.y, size.z};
    for (int i = 0; i < 3; ++i) {
        b.axes[i] = ToF(axes[i]);
        b.halfExtents[i] = float(std::fabs(double(sizes[i])) * 0.5 * lengths[i]);
    }
    return b;
}

Aabb OrientedBox::Bounds() const {
    Vector3 r;
    for (int k = 0; k < 3; ++k)
        r[k] = std::fabs(axes[0][k]) * halfExtents.x + std::fabs(axes[1][k]) * halfExtents.y +
               std::fabs(axes[2][k]) * halfExtents.z;
    return {center - r, center + r};
}

Vector3 OrientedBox::Corner(int i) const {
    Vector3 p = center;
    for (int k = 0; k < 3; ++k) p += axes[k] * (((i >> k) & 1) ? halfExtents[k] : -halfExtents[k]);
    return p;
}

bool OrientedBox::IsFinite() const {
    auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    return finite(center) && finite(axes[0]) && finite(axes[1]) && finite(axes[2]) && finite(halfExtents);
}
