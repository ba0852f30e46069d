#include "TurnSweep.h"

#include "EdgeAxis.h"
#include "platform/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = kTwoPi / 2;
constexpr double kSqrt3 = 1.7320508075688772;
// Edge pairs parallel to within this (the squared sine) are left out by both this and the
// box test (BoxContact.h leaves out those below 1e-12, and the rounding of the poses moves
// the sine by far less than the gap between the two).
constexpr double kParallelSq = 1e-14;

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
        if (t + kPi >= from && t + kPi <= to) lo = -r;
    }
}

// The largest x >= 0 with room + slope x - curve x^2 / 2 >= 0 (room >= 0, curve >= 0): how
// far on a quantity with this value above its limit, this slope and at most this curvature
// stays above it. Each branch in the form that does not cancel.
double Keep(double room, double slope, double curve) {
    const double root = std::sqrt(slope * slope + 2 * curve * room);
    if (slope >= 0) return curve > 0 ? (slope + root) / curve : INFINITY;
    return 2 * room / (root - slope);
}
// How far on a point stays inside a box (half extents `half`, less `margin`) when each of
// its coordinates there has this value, slope and curvature bound. First the faces it moves
// towards; then a check of all faces there (each bound is a concave parabola, positive now,
// so positive at the check means positive up to it), and only if that fails each face.
double KeepInside(const double* v, const double* dv, const double* curve, const double* half, double margin) {
    double keep = INFINITY;
    for (int k = 0; k < 3; ++k) {
        const double toward = dv[k] >= 0 ? 1 : -1;
        keep = std::min(keep, Keep(half[k] - margin - toward * v[k], -std::fabs(dv[k]), curve[k]));
    }
    for (int k = 0; k < 3; ++k)
        for (double side : {1.0, -1.0}) {
            const double room = half[k] - margin - side * v[k];
            if (room - side * dv[k] * keep - curve[k] * keep * keep / 2 >= 0) continue;
            for (int j = 0; j < 3; ++j)
                for (double other : {1.0, -1.0})
                    keep = std::min(keep, Keep(half[j] - margin - other * v[j], -other * dv[j], curve[j]));
            return keep;
        }
    return keep;
}
}  // namespace

TurnedBox::TurnedBox(const OrientedBox& box, Vector3d pivot, Vector3d axis, double angle, double endCos,
                     double endSin)
    : _pivot(pivot), _axis(axis), _half(box.halfExtents), _angle(angle), _endCos(endCos), _endSin(endSin) {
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

Aabb TurnedBox::SweptBounds() const {
    // The centre's arc, widened by the box's radius: a turned box never reaches further
    // from its centre along any world axis.
    const double radius = _ballRadius;
    Aabb out;
    for (int k = 0; k < 3; ++k) {
        double lo, hi;
        ArcRange(_across[0][k], _crossed[0][k], _angle, lo, hi);
        const double base = _pivot[k] + _along[0][k];
        out.min[k] = float(base + lo - radius);
        out.max[k] = float(base + hi + radius);
    }
    return out;
}

bool TurnedBox::MayMeet(const OrientedBox& fixed, double margin) const {
    const Vector3d h{fixed.halfExtents};
    const double reachBoth = _ballRadius + std::sqrt(Vector3d::Dot(h, h)) + margin;
    const Vector3d v = Vector3d{fixed.center} - _pivot;
    const double z = Vector3d::Dot(v, _axis) - Vector3d::Dot(_along[0], _axis);
    if (std::fabs(z) > reachBoth) return false;
    // In the plane across the axis: the resting centre w against the arc of the moving
    // centre, of radius r from (r, 0) round to (r cos, r sin) of the turn's size.
    const double r2 = Vector3d::Dot(_across[0], _across[0]);
    const double r = std::sqrt(r2);
    const Vector3d w = v - _axis * Vector3d::Dot(v, _axis);
    const double wr = std::sqrt(Vector3d::Dot(w, w));
    double gap2;  // the squared distance from w to the arc
    if (r == 0) {
        gap2 = wr * wr;
    } else {
        const double sign = _angle >= 0 ? 1 : -1;
        const double x = Vector3d::Dot(w, _across[0]) / r, y = sign * Vector3d::Dot(w, _crossed[0]) / r;
        const double size = std::fabs(_angle), c = _endCos, s = sign * _endSin;
        bool within;  // w's direction lies in the arc's range of directions
        if (size >= kTwoPi)
            within = true;
        else if (size <= kPi)
            within = y >= 0 && x * s - y * c >= 0;
        else
            within = !(y < 0 && x * s - y * c < 0);
        if (within) {
            gap2 = (wr - r) * (wr - r);
        } else {
            const double dx0 = x - r, dy0 = y, dx1 = x - r * c, dy1 = y - r * s;
            gap2 = std::min(dx0 * dx0 + dy0 * dy0, dx1 * dx1 + dy1 * dy1);
        }
    }
    return gap2 + z * z <= reachBoth * reachBoth;
}

double TurnedBox::Deviation(double c, double s, const OrientedBox& box) const {
    // A corner is the centre plus the axes times the half extents: it lies no further off
    // than the centre plus each of those.
    const Vector3d center = _pivot + _along[0] + _across[0] * c + _crossed[0] * s;
    auto length = [](Vector3d v) { return std::sqrt(Vector3d::Dot(v, v)); };
    double worst = length(center - Vector3d{box.center});
    for (int i = 0; i < 3; ++i) {
        const Vector3d u = _along[i + 1] + _across[i + 1] * c + _crossed[i + 1] * s;
        worst += length(u * double(_half[i]) - Vector3d{box.axes[size_t(i)]} * double(box.halfExtents[i]));
    }
    return worst;
}

TurnPair::TurnPair(const TurnedBox& moving, const OrientedBox& fixed) {
    _sign = moving._angle >= 0 ? 1 : -1;
    const Vector3d cf{fixed.center};
    const Vector3d n[3] = {Vector3d{fixed.axes[0]}, Vector3d{fixed.axes[1]}, Vector3d{fixed.axes[2]}};
    auto wave = [&](double a, double b, double c) {
        return Wave{a, b, _sign * c, std::sqrt(b * b + c * c)};
    };
    const Vector3d base = moving._pivot + moving._along[0] - cf;
    const Vector3d toRest = cf - moving._pivot;
    // The moving centre's offset from the pivot and its axes turn together, so their dot
    // products stay as they were.
    const Vector3d start = moving._along[0] + moving._across[0];
    for (int k = 0; k < 3; ++k) {
        _offset[k] = wave(Vector3d::Dot(base, n[k]), Vector3d::Dot(moving._across[0], n[k]),
                          Vector3d::Dot(moving._crossed[0], n[k]));
        _axis[k] = Vector3d::Dot(moving._axis, n[k]);
        _h[k] = moving._half[k];
        _e[k] = fixed.halfExtents[k];
    }
    for (int i = 0; i < 3; ++i) {
        const Vector3d& along = moving._along[i + 1];
        const Vector3d& across = moving._across[i + 1];
        const Vector3d& crossed = moving._crossed[i + 1];
        for (int k = 0; k < 3; ++k)
            _cosines[i][k] = wave(Vector3d::Dot(along, n[k]), Vector3d::Dot(across, n[k]), Vector3d::Dot(crossed, n[k]));
        _toRest[i] = wave(Vector3d::Dot(toRest, along) - Vector3d::Dot(start, along + across),
                          Vector3d::Dot(toRest, across), Vector3d::Dot(toRest, crossed));
    }
    _reach = moving.Reach();
    for (int k = 0; k < 3; ++k) {
        _restCurve[k] = _offset[k].amp;
        _moveCurve[k] = _toRest[k].amp;
    }
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            _restCurve[k] += _h[i] * _cosines[i][k].amp;
            _moveCurve[i] += _e[k] * _cosines[i][k].amp;
        }
    // The same waves side by side, in the order of a probe's values.
    const Wave* waves[kWaves - 1];
    for (int k = 0; k < 3; ++k) {
        waves[k] = &_offset[k];
        waves[12 + k] = &_toRest[k];
        for (int i = 0; i < 3; ++i) waves[3 + 3 * i + k] = &_cosines[i][k];
    }
    for (int j = 0; j < kWaves - 1; ++j) {
        _wa[j] = waves[j]->a;
        _wb[j] = waves[j]->b;
        _wc[j] = waves[j]->c;
    }
}

TurnPair::Probe TurnPair::At(double cos, double sin, double slop, double band, double endError) const {
    const double c = cos, s = _sign * sin;
    // All the waves at once (a loop the compiler can run two at a time), then named.
    double value[kWaves], rates[kWaves];
    for (int j = 0; j < kWaves; ++j) {
        value[j] = _wa[j] + _wb[j] * c + _wc[j] * s;
        rates[j] = _wc[j] * c - _wb[j] * s;
    }
    const double* T = value;
    const double* dT = rates;
    const double (*R)[3] = reinterpret_cast<const double (*)[3]>(value + 3);
    const double (*dR)[3] = reinterpret_cast<const double (*)[3]>(rates + 3);
    const double* t = value + 12;
    const double* dt = rates + 12;

    Probe out;
    double keepApart = -1, keepApartEnd = -1;  // negative: no axis keeps them apart
    bool below = true;                          // every axis overlaps beyond the band
    bool endApart = false;
    // A face axis: its gap, the gap's slope and curvature bound. The resting box's axes
    // stay put, so their gaps are also what the box set at the turn's end shows, give or
    // take its deviation from the last pose.
    Witness apartBy;
    // The slope is worked out only for an axis that separates them.
    auto face = [&](double gap, auto slopeOf, double curve, bool resting, int axis) {
        const double room = gap - slop - band;
        below = below && gap - slop < -band;
        if (room <= 0) return;
        const double slope = slopeOf();
        // The end's deviation is far below the band as a rule: one bound serves both.
        double keep;
        if (resting && room > endError) {
            endApart = true;
            keep = Keep(room - endError, slope, curve);
            keepApartEnd = std::max(keepApartEnd, keep);
        } else {
            keep = Keep(room, slope, curve);
        }
        if (keep > keepApart) {
            keepApart = keep;
            apartBy.kind = resting ? Witness::Kind::RestingFace : Witness::Kind::MovingFace;
            apartBy.axis = axis;
        }
    };
    for (int k = 0; k < 3; ++k) {
        double radius = _e[k];
        for (int i = 0; i < 3; ++i) radius += _h[i] * std::fabs(R[i][k]);
        auto slopeOf = [&] {
            double slope = (T[k] >= 0 ? 1 : -1) * dT[k];
            for (int i = 0; i < 3; ++i) slope -= _h[i] * std::fabs(dR[i][k]);
            return slope;
        };
        face(std::fabs(T[k]) - radius, slopeOf, _restCurve[k], true, k);
    }
    for (int i = 0; i < 3; ++i) {
        double radius = _h[i];
        for (int k = 0; k < 3; ++k) radius += _e[k] * std::fabs(R[i][k]);
        auto slopeOf = [&] {
            double slope = (t[i] >= 0 ? 1 : -1) * dt[i];
            for (int k = 0; k < 3; ++k) slope -= _e[k] * std::fabs(dR[i][k]);
            return slope;
        };
        face(std::fabs(t[i]) - radius, slopeOf, _moveCurve[i], false, i);
    }

    if (keepApart >= 0) {
        out.status = Status::Apart;
        out.keep = keepApart;
        out.witness = apartBy;
        out.endStatus = endApart ? Status::Apart : Status::Unsure;
        out.keepEnd = std::max(keepApartEnd, 0.0);
        return out;
    }

    // Overlapping along every face axis: a point of the moving box that lies in the resting
    // one keeps them touching while it stays there. Guesses: the resting centre pulled into the
    // moving box; the resting box's corner that trails the motion (the point that stays in
    // longest), pulled into the moving box; only when neither lies in both, the moving centre
    // pulled into the resting box and back into the moving one. Pulling points back and forth
    // once more finds a deeper point now and then, but costs more than the probes it saves.
    double points[3][3];
    auto intoMoving = [&](const double* q, double* p) {  // q: resting frame, off the resting centre
        for (int i = 0; i < 3; ++i)
            p[i] = std::clamp((q[0] - T[0]) * R[i][0] + (q[1] - T[1]) * R[i][1] + (q[2] - T[2]) * R[i][2], -_h[i], _h[i]);
    };
    auto place = [&](const double* p, int k) { return T[k] + p[0] * R[0][k] + p[1] * R[1][k] + p[2] * R[2][k]; };
    for (int i = 0; i < 3; ++i) points[0][i] = std::clamp(t[i], -_h[i], _h[i]);
    double q[3], inner[3];
    for (int k = 0; k < 3; ++k) inner[k] = std::max(0.0, _e[k] - 3 * band);
    const double speed = std::sqrt(dT[0] * dT[0] + dT[1] * dT[1] + dT[2] * dT[2]);
    for (int k = 0; k < 3; ++k)
        q[k] = std::fabs(dT[k]) > 1e-6 * speed ? (dT[k] > 0 ? -inner[k] : inner[k]) : std::clamp(T[k], -inner[k], inner[k]);
    intoMoving(q, points[2]);
    // Each witness found deep enough is rated by a first-order guess of how long it stays
    // (the least room over speed along any axis); only the best of each kind gets the bound.
    auto estimate = [&](const double* v, const double* dv, const double* half) {
        double e = INFINITY;
        for (int k = 0; k < 3; ++k) {
            const double room = half[k] - band - (dv[k] >= 0 ? v[k] : -v[k]);
            e = std::min(e, room / std::max(std::fabs(dv[k]), 1e-300));
        }
        return e;
    };
    double depth = -INFINITY, bestEstimate = -1;
    const double* bestPoint = nullptr;
    double bestDepth = 0;
    for (int g : {0, 2, 1}) {
        double* p = points[g];
        if (g == 1) {
            if (bestPoint) break;
            for (int k = 0; k < 3; ++k) q[k] = std::clamp(T[k], -inner[k], inner[k]);
            intoMoving(q, p);
        }
        double v[3], dv[3], d = INFINITY;
        for (int k = 0; k < 3; ++k) {
            v[k] = place(p, k);
            d = std::min(d, _e[k] - std::fabs(v[k]));
        }
        depth = std::max(depth, d);
        if (d <= band) continue;
        for (int k = 0; k < 3; ++k) dv[k] = dT[k] + p[0] * dR[0][k] + p[1] * dR[1][k] + p[2] * dR[2][k];
        const double e = estimate(v, dv, _e);
        if (e > bestEstimate) {
            bestEstimate = e;
            bestPoint = p;
            bestDepth = d;
        }
    }
    double keep = 0, keepEnd = 0, endDepth = bestDepth;
    Witness touchBy;
    auto bound = [&](const double* v, const double* dv, const double* curve, const double* half, double d,
                     Witness::Kind kind, const double* point) {
        // One bound serves the pose and the end when the end's deviation leaves room.
        const bool end = d > band + endError;
        const double k = KeepInside(v, dv, curve, half, end ? band + endError : band);
        if (k > keep || touchBy.kind == Witness::Kind::None) {
            touchBy.kind = kind;
            std::copy(point, point + 3, touchBy.point);
        }
        keep = std::max(keep, k);
        if (end) keepEnd = std::max(keepEnd, k);
    };
    if (bestPoint) {
        const double* p = bestPoint;
        double v[3], dv[3], curve[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = place(p, k);
            dv[k] = dT[k] + p[0] * dR[0][k] + p[1] * dR[1][k] + p[2] * dR[2][k];
            curve[k] = _offset[k].amp + std::fabs(p[0]) * _cosines[0][k].amp + std::fabs(p[1]) * _cosines[1][k].amp +
                       std::fabs(p[2]) * _cosines[2][k].amp;
        }
        bound(v, dv, curve, _e, bestDepth, Witness::Kind::MovingPoint, p);
    }
    // The other way round, only when no point of the moving box was found: a point of the
    // resting box (shrunk by three bands) that lies in the moving box, seen from the moving
    // box. Looking for both costs more in search than the longer witness saves in probes.
    if (!bestPoint && std::min({_e[0] - inner[0], _e[1] - inner[1], _e[2] - inner[2]}) > band) {
        double best[3] = {0, 0, 0}, bestRestEstimate = -1, bestRestDepth = -INFINITY;
        // Seen from the moving box the resting one moves along dt: the point of it that stays
        // in longest lies towards the moving box's trailing faces. Aim there, pulled into the
        // resting box; the resting centre is the other guess.
        double aim[2][3], m[3], innerMoving[3];
        for (int i = 0; i < 3; ++i) {
            innerMoving[i] = std::max(0.0, _h[i] - 3 * band);
            m[i] = std::fabs(dt[i]) > 1e-6 * speed ? (dt[i] > 0 ? -innerMoving[i] : innerMoving[i])
                                                   : std::clamp(t[i], -innerMoving[i], innerMoving[i]);
        }
        for (int k = 0; k < 3; ++k) aim[0][k] = std::clamp(place(m, k), -inner[k], inner[k]);
        aim[1][0] = aim[1][1] = aim[1][2] = 0;
        for (const double* a : aim) {
            double v[3], dv[3], d = INFINITY;
            for (int i = 0; i < 3; ++i) {
                v[i] = t[i] + a[0] * R[i][0] + a[1] * R[i][1] + a[2] * R[i][2];
                d = std::min(d, _h[i] - std::fabs(v[i]));
            }
            if (d <= band) continue;
            for (int i = 0; i < 3; ++i) dv[i] = dt[i] + a[0] * dR[i][0] + a[1] * dR[i][1] + a[2] * dR[i][2];
            const double e = estimate(v, dv, _h);
            if (e > bestRestEstimate) {
                bestRestEstimate = e;
                bestRestDepth = d;
                std::copy(a, a + 3, best);
            }
        }
        if (bestRestEstimate >= 0) {
            double v[3], dv[3], curve[3];
            for (int i = 0; i < 3; ++i) {
                v[i] = t[i] + best[0] * R[i][0] + best[1] * R[i][1] + best[2] * R[i][2];
                dv[i] = dt[i] + best[0] * dR[i][0] + best[1] * dR[i][1] + best[2] * dR[i][2];
                curve[i] = _toRest[i].amp + std::fabs(best[0]) * _cosines[i][0].amp +
                           std::fabs(best[1]) * _cosines[i][1].amp + std::fabs(best[2]) * _cosines[i][2].amp;
            }
            depth = std::max(depth, bestRestDepth);
            endDepth = std::max(endDepth, bestRestDepth);
            bound(v, dv, curve, _h, bestRestDepth, Witness::Kind::RestingPoint, best);
        }
    }
    if (depth > band) {
        out.status = Status::Touching;
        out.keep = keep;
        out.witness = touchBy;
        if (endDepth > band + endError) {
            out.endStatus = Status::Touching;
            out.keepEnd = keepEnd;
        }
        return out;
    }

    // No point found deep in both: the edge axes, as the box test takes them (in the moving
    // frame, from the cosines). Rounding of the poses moves a short axis's gap by about band
    // over its length, so they are compared times their length: num = gap |L|.
    double bestGap = -INFINITY;
    int bestI = -1, bestJ = -1;
    double bestLenSq = 0;
    const double slopSq = slop * slop;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EdgeAxis axis;
            if (!EdgeAxisGap(R, t, _h, _e, i, j, kParallelSq, axis)) continue;
            const double num = axis.num, lenSq = axis.lenSq;
            // gap - slop < -band / |L|, and gap - slop > band / |L|.
            below = below && (num + band < 0 || (num + band) * (num + band) < slopSq * lenSq);
            if (num > band && (num - band) * (num - band) > slopSq * lenSq) {
                const double gap = num / std::sqrt(lenSq);
                if (gap > bestGap) {
                    bestGap = gap;
                    bestI = i;
                    bestJ = j;
                    bestLenSq = lenSq;
                }
            }
        }
    }
    if (bestI >= 0) {
        // Apart along this axis now; taken as a fixed direction, the gap closes no faster
        // than the moving box's points move along it, and some axis of the box test shows
        // at least 1/sqrt(3) of the distance between the boxes.
        out.status = Status::Apart;
        const double ex[3] = {0, -_axis[2], _axis[1]}, ey[3] = {_axis[2], 0, -_axis[0]}, ez[3] = {-_axis[1], _axis[0], 0};
        const double* cross = bestJ == 0 ? ex : (bestJ == 1 ? ey : ez);  // resting axis x turn axis
        const double along = R[bestI][0] * cross[0] + R[bestI][1] * cross[1] + R[bestI][2] * cross[2];
        const double rate = std::sqrt(std::max(0.0, 1 - along * along / bestLenSq)) * _reach;
        const double room = bestGap - kSqrt3 * (slop + band);
        out.keep = room <= 0 ? 0 : (rate > 0 ? room / rate : INFINITY);
        out.endStatus = endApart ? Status::Apart : Status::Unsure;
        out.keepEnd = std::max(keepApartEnd, 0.0);
        return out;
    }
    if (below) out.status = Status::Touching;
    return out;
}

bool TurnPair::Holds(const Witness& w, double cos, double sin, double slop, double margin) const {
    const double c = cos, s = _sign * sin;
    auto at = [&](const Wave& v) { return v.a + v.b * c + v.c * s; };
    switch (w.kind) {
    case Witness::Kind::RestingFace: {
        const int k = w.axis;
        const double gap = std::fabs(at(_offset[k])) - _e[k] - _h[0] * std::fabs(at(_cosines[0][k])) -
                           _h[1] * std::fabs(at(_cosines[1][k])) - _h[2] * std::fabs(at(_cosines[2][k]));
        return gap - slop > margin;
    }
    case Witness::Kind::MovingFace: {
        const int i = w.axis;
        const double gap = std::fabs(at(_toRest[i])) - _h[i] - _e[0] * std::fabs(at(_cosines[i][0])) -
                           _e[1] * std::fabs(at(_cosines[i][1])) - _e[2] * std::fabs(at(_cosines[i][2]));
        return gap - slop > margin;
    }
    case Witness::Kind::MovingPoint:
        for (int k = 0; k < 3; ++k) {
            const double v = at(_offset[k]) + w.point[0] * at(_cosines[0][k]) + w.point[1] * at(_cosines[1][k]) +
                             w.point[2] * at(_cosines[2][k]);
            if (!(std::fabs(v) < _e[k] - margin)) return false;
        }
        return true;
    case Witness::Kind::RestingPoint:
        for (int i = 0; i < 3; ++i) {
            const double v = at(_toRest[i]) + w.point[0] * at(_cosines[i][0]) + w.point[1] * at(_cosines[i][1]) +
                             w.point[2] * at(_cosines[i][2]);
            if (!(std::fabs(v) < _h[i] - margin)) return false;
        }
        return true;
    case Witness::Kind::None:
        break;
    }
    return false;
}
