#include "TurnSweep.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;

// The range of a cos t + b sin t over t in [0, angle] (or [angle, 0]).
void ArcRange(double a, double b, double angle, double& lo, double& hi) {
    const double r = std::sqrt(a * a + b * b);
    if (std::fabs(angle) >= kTwoPi) {
        lo = -r;
        hi = r;
        return;
    }
    const double from = std::min(0.0, angle), to = std::max(0.0, angle);
    const double e0 = a, e1 = a * std::cos(angle) + b * std::sin(angle);
    lo = std::min(e0, e1);
    hi = std::max(e0, e1);
    // The peak (at atan2(b, a)) and the trough half a turn on, wherever they fall in range.
    const double peak = std::atan2(b, a);
    for (int k = -2; k <= 2; ++k) {
        const double t = peak + kTwoPi * k;
        if (t >= from && t <= to) hi = r;
        if (t + kTwoPi / 2 >= from && t + kTwoPi / 2 <= to) lo = -r;
    }
}
}  // namespace

TurnedBox::TurnedBox(const OrientedBox& box, Vector3d pivot, Vector3d axis) : _pivot(pivot), _half(box.halfExtents) {
    const Vector3d parts[4] = {Vector3d{box.center} - pivot, Vector3d{box.axes[0]}, Vector3d{box.axes[1]},
                               Vector3d{box.axes[2]}};
    for (int i = 0; i < 4; ++i) {
        _along[i] = axis * Vector3d::Dot(axis, parts[i]);
        _across[i] = parts[i] - _along[i];
        _crossed[i] = Vector3d::Cross(axis, parts[i]);
    }
    const Vector3d h{box.halfExtents};
    _reach = std::sqrt(Vector3d::Dot(_across[0], _across[0])) + std::sqrt(Vector3d::Dot(h, h));
}

OrientedBox TurnedBox::At(double c, double s) const {
    OrientedBox b;
    b.center = (_pivot + _along[0] + _across[0] * c + _crossed[0] * s).ToFloat();
    for (int i = 0; i < 3; ++i) b.axes[size_t(i)] = (_along[i + 1] + _across[i + 1] * c + _crossed[i + 1] * s).ToFloat();
    b.halfExtents = _half;
    return b;
}

Aabb TurnedBox::SweptBounds(double angle) const {
    // The centre's arc, widened by the box's radius: a turned box never reaches further
    // from its centre along any world axis.
    const double radius = std::sqrt(double(_half.x) * _half.x + double(_half.y) * _half.y + double(_half.z) * _half.z);
    Aabb out;
    for (int k = 0; k < 3; ++k) {
        double lo, hi;
        ArcRange(_across[0][k], _crossed[0][k], angle, lo, hi);
        const double base = _pivot[k] + _along[0][k];
        out.min[k] = float(base + lo - radius);
        out.max[k] = float(base + hi + radius);
    }
    return out;
}

double FaceGap(const OrientedBox& moving, const OrientedBox& fixed) {
    const Vector3d d = Vector3d{moving.center} - Vector3d{fixed.center};
    const Vector3d ma[3] = {Vector3d{moving.axes[0]}, Vector3d{moving.axes[1]}, Vector3d{moving.axes[2]}};
    double gap = -INFINITY;
    for (int k = 0; k < 3; ++k) {
        const Vector3d n{fixed.axes[size_t(k)]};
        const double rm = moving.halfExtents.x * std::fabs(Vector3d::Dot(ma[0], n)) +
                          moving.halfExtents.y * std::fabs(Vector3d::Dot(ma[1], n)) +
                          moving.halfExtents.z * std::fabs(Vector3d::Dot(ma[2], n));
        gap = std::max(gap, std::fabs(Vector3d::Dot(d, n)) - rm - fixed.halfExtents[k]);
    }
    return gap;
}
