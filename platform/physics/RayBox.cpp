/*
 * Narrows the stretch from 0 to maxDistance along the normalized ray by each of the box's three
 * slabs; what survives starts at the hit.
 */
#include "RayBox.h"

#include "Vector3d.h"

#include <cmath>
#include <utility>

bool RayBox(const OrientedBox& box, Vector3 origin, Vector3 direction, float maxDistance, float& distance) {
    // Negated so that a NaN maxDistance is refused too.
    if (!(maxDistance >= 0)) return false;
    Vector3d dir{direction};
    const double len = std::sqrt(Vector3d::Dot(dir, dir));
    if (!(len > 0) || !std::isfinite(len)) return false;
    dir = dir * (1.0 / len);
    const Vector3d rel = Vector3d{origin} - Vector3d{box.center};
    double enter = 0;
    double exit = maxDistance;
    for (int k = 0; k < 3; ++k) {
        const Vector3d axis{box.axes[k]};
        const double o = Vector3d::Dot(rel, axis);
        const double d = Vector3d::Dot(dir, axis);
        const double e = box.halfExtents[k];
        if (d == 0) {
            // Parallel to this slab: inside it (boundary included) or never.
            if (o < -e || o > e) return false;
            continue;
        }
        // Swapped when the ray runs against the axis: o = 3, e = 1, d = -1 gives 4 and 2, so it
        // enters at 2.
        double t0 = (-e - o) / d;
        double t1 = (e - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) enter = t0;
        if (t1 < exit) exit = t1;
        if (enter > exit) return false;
    }
    distance = float(enter);
    return true;
}
