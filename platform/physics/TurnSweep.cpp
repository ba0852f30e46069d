#include "TurnSweep.h"

#include "platform/core/Mathf.h"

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
    const double e0 = a, e1 = a * Mathf::Cos(angle) + b * Mathf::Sin(angle);
    lo = std::min(e0, e1);
    hi = std::max(e0, e1);
    // The peak (at atan2(b, a)) and the trough half a turn on, wherever they fall in range.
    const double peak = Mathf::Atan2(b, a);
    for (int k = -2; k <= 2; ++k) {
        const double t = peak + kTwoPi * k;
        if (t >= from && t <= to) hi = r;
        if (t + kTwoPi / 2 >= from && t + kTwoPi / 2 <= to) lo = -r;
    }
}
}  // namespace

TurnedBox::TurnedBox(const OrientedBox& box, Vector3d pivot, Vector3d axis)
    : _pivot(pivot), _axis(axis), _half(box.halfExtents) {
    const Vector3d parts[4] = {Vector3d{box.center} - pivot, Vector3d{box.axes[0]}, Vector3d{box.axes[1]},
                               Vector3d{box.axes[2]}};
    for (int i = 0; i < 4; ++i) {
        _along[i] = axis * Vector3d::Dot(axis, parts[i]);
        _across[i] = parts[i] - _along[i];
        _crossed[i] = Vector3d::Cross(axis, parts[i]);
    }
    const Vector3d h{box.halfExtents};
    _ballRadius = std::sqrt(Vector3d::Dot(h, h));
    _reach = std::sqrt(Vector3d::Dot(_across[0], _across[0])) + _ballRadius;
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
    const double radius = _ballRadius;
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

bool TurnedBox::MayMeet(const OrientedBox& fixed, double angle, double margin) const {
    const Vector3d h{fixed.halfExtents};
    const double reachBoth = _ballRadius + std::sqrt(Vector3d::Dot(h, h)) + margin;
    const Vector3d v = Vector3d{fixed.center} - _pivot;
    const double z = Vector3d::Dot(v, _axis);
    if (std::fabs(z - Vector3d::Dot(_along[0], _axis)) > reachBoth) return false;
    const Vector3d w = v - _axis * z;
    const double rf = std::sqrt(Vector3d::Dot(w, w));
    const double rm = std::sqrt(Vector3d::Dot(_across[0], _across[0]));
    if (std::fabs(rf - rm) > reachBoth) return false;
    // Seen from the axis, the two balls lie within these angles of their centres'.
    const double rfBall = reachBoth - _ballRadius, rmBall = _ballRadius + margin;
    if (rm <= rmBall || rf <= rfBall || std::fabs(angle) >= kTwoPi) return true;
    const double spread = Mathf::Asin(rmBall / rm) + Mathf::Asin(rfBall / rf);
    if (std::fabs(angle) + 2 * spread >= kTwoPi) return true;
    // The resting centre's angle from the moving centre's at the turn's start.
    const double at = Mathf::Atan2(Vector3d::Dot(w, _crossed[0]), Vector3d::Dot(w, _across[0]));
    const double lo = std::min(0.0, angle) - spread, hi = std::max(0.0, angle) + spread;
    for (int k = -1; k <= 1; ++k) {
        const double t = at + kTwoPi * k;
        if (t >= lo && t <= hi) return true;
    }
    return false;
}

double TurnedBox::AngleInside(Vector3d point, const OrientedBox& fixed) const {
    const Vector3d v = point - _pivot;
    const Vector3d r = v - _axis * Vector3d::Dot(v, _axis);
    const Vector3d t = Vector3d::Cross(_axis, r);
    const Vector3d d = point - Vector3d{fixed.center};
    double angle = INFINITY;
    for (int k = 0; k < 3; ++k) {
        const Vector3d n{fixed.axes[size_t(k)]};
        const double room = double(fixed.halfExtents[k]) - std::fabs(Vector3d::Dot(d, n));
        if (room <= 0) return 0;
        const double first = std::fabs(Vector3d::Dot(n, t)), second = std::fabs(Vector3d::Dot(n, r));
        // The root of first a + second a^2 / 2 = room, taken in a form that does not cancel.
        const double a = 2 * room / (first + std::sqrt(first * first + 2 * second * room));
        angle = std::min(angle, a);
    }
    return angle;
}

double TurnedBox::AngleApart(const OrientedBox& at, const OrientedBox& fixed, double margin) const {
    const Vector3d c{at.center};
    const Vector3d v = c - _pivot;
    const Vector3d r = v - _axis * Vector3d::Dot(v, _axis);
    const Vector3d t = Vector3d::Cross(_axis, r);
    const Vector3d d = c - Vector3d{fixed.center};
    const Vector3d ma[3] = {Vector3d{at.axes[0]}, Vector3d{at.axes[1]}, Vector3d{at.axes[2]}};
    double angle = -1;
    for (int k = 0; k < 3; ++k) {
        const Vector3d n{fixed.axes[size_t(k)]};
        const double rm = at.halfExtents.x * std::fabs(Vector3d::Dot(ma[0], n)) +
                          at.halfExtents.y * std::fabs(Vector3d::Dot(ma[1], n)) +
                          at.halfExtents.z * std::fabs(Vector3d::Dot(ma[2], n));
        const double room = std::fabs(Vector3d::Dot(d, n)) - rm - fixed.halfExtents[k] - margin;
        if (room <= 0) continue;
        // A point e off the centre adds at most |e| |axis x n| and |e| to the two rates.
        const Vector3d an = Vector3d::Cross(_axis, n);
        const double first = std::fabs(Vector3d::Dot(n, t)) + _ballRadius * std::sqrt(Vector3d::Dot(an, an));
        const double second = std::fabs(Vector3d::Dot(n, r)) + _ballRadius;
        angle = std::max(angle, 2 * room / (first + std::sqrt(first * first + 2 * second * room)));
    }
    return angle;
}

namespace {
// The point of the box nearest `p`, and the depth of a point in a box (negative outside).
Vector3d Clamp(const OrientedBox& b, Vector3d p) {
    const Vector3d c{b.center};
    const Vector3d d = p - c;
    Vector3d out = c;
    for (int k = 0; k < 3; ++k) {
        const Vector3d u{b.axes[size_t(k)]};
        const double e = b.halfExtents[k];
        out = out + u * std::clamp(Vector3d::Dot(d, u), -e, e);
    }
    return out;
}

double Depth(const OrientedBox& b, Vector3d p) {
    const Vector3d d = p - Vector3d{b.center};
    double depth = INFINITY;
    for (int k = 0; k < 3; ++k)
        depth = std::min(depth, double(b.halfExtents[k]) - std::fabs(Vector3d::Dot(d, Vector3d{b.axes[size_t(k)]})));
    return depth;
}
}  // namespace

double CommonPoint(const OrientedBox& moving, const OrientedBox& fixed, Vector3d& point) {
    // Two guesses: the point of `moving` nearest the resting centre, and the one nearest
    // the point of `fixed` nearest the moving centre.
    const Vector3d a = Clamp(moving, Vector3d{fixed.center});
    const Vector3d b = Clamp(moving, Clamp(fixed, Vector3d{moving.center}));
    const double da = Depth(fixed, a), db = Depth(fixed, b);
    point = da >= db ? a : b;
    return std::max(da, db);
}
