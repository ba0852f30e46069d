#pragma once
// An oriented box in world space (centre, three orthonormal axes, half extents), its
// axis-aligned bounds, and the box of a box collider under its object's world matrix.
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector3.h"

#include <array>

struct Aabb {
    Vector3 min;
    Vector3 max;

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

struct OrientedBox {
    Vector3 center;
    std::array<Vector3, 3> axes{Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};

    // An unrotated box of the given full size.
    static OrientedBox AxisAligned(Vector3 center, Vector3 size);

    // The world box of a box collider with local centre and size on an object whose world
    // matrix is `world` (columns = world images of the local axes, scale included).
    // centre = world * localCenter. The columns are made orthonormal by Gram-Schmidt in
    // x, y, z order (axis x keeps the direction of column x; y is column y with its part
    // along x removed; z is column z with its parts along x and y removed), and each half
    // extent is |size|/2 times the length of its column projected on its new axis. Under a
    // non-uniform scale of a rotated parent the columns are sheared; this keeps axis x, the
    // face planes normal to z, and the volume of the sheared box. A column with no length
    // left (a zero scale) stays out of the Gram-Schmidt steps, so it does not bend the
    // others, and gives a flat box: its axis is the first of world x, y, z independent of
    // the other axes, and its half extent is 0.
    static OrientedBox FromCollider(Vector3 localCenter, Vector3 size, const Matrix4x4& world);

    // The tight axis-aligned bounds.
    Aabb Bounds() const;
    // Corner i: bit 0, 1, 2 of i choose the + or - side along axes 0, 1, 2.
    Vector3 Corner(int i) const;
    bool IsFinite() const;

    bool operator==(const OrientedBox&) const = default;
};
