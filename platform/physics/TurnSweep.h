#pragma once
// The poses of a box along a turn about a fixed axis through a pivot: how a moving body's
// colliders are placed between two collision steps when the code that moves the body says
// how it turned (a swing about a joint). Angles are radians; a positive angle turns as
// Quaternion::AngleAxis does about the same axis.
#include "OrientedBox.h"
#include "Vector3d.h"

#include <cstdint>

class TurnedBox {
public:
    // `axis` must be a unit vector; the turn goes from 0 to `angle` (either sign, any size),
    // whose cosine and sine are given.
    TurnedBox(const OrientedBox& box, Vector3d pivot, Vector3d axis, double angle, double endCos, double endSin);

    // The box turned by the angle whose cosine and sine these are.
    OrientedBox At(double cos, double sin) const;
    // The farthest any point of the box lies from the axis: no point moves more than
    // Reach() times the angle turned.
    double Reach() const { return _reach; }
    // Bounds holding the box at every pose of the turn.
    Aabb SweptBounds() const;
    // False when no pose of the turn comes within `margin` of `fixed`: the ball round the
    // box, its centre on the arc its centre follows, against the ball round `fixed`.
    bool MayMeet(const OrientedBox& fixed, double margin) const;
    // A bound on how far a corner of the box turned by (cos, sin) lies from the same corner
    // of `box`: how far the box set at the turn's end is from the turn's own last pose.
    double Deviation(double cos, double sin, const OrientedBox& box) const;

private:
    friend class TurnPair;
    // Centre and axes, each split into the part along the turn axis, the part across it,
    // and the axis crossed with it: v(angle) = along + across cos + crossed sin.
    Vector3d _along[4], _across[4], _crossed[4];
    Vector3d _pivot, _axis;
    Vector3 _half;
    double _angle = 0, _endCos = 1, _endSin = 0;
    double _reach = 0;
    double _ballRadius = 0;  // of the ball round the box, about its centre
};

// One turned box against one box at rest, along the turn. Seen from the resting box, every
// quantity of the separating-axis test (BoxContact.h) is a sinusoid a + b cos t + c sin t of
// the angle turned: the centres' offsets and the cosines between the two frames. So a pose
// costs a few multiply-adds, and each face axis's gap has a value, a slope and a bound on its
// curvature there, which tell how far on the gap cannot close; while touching, a point of
// one box found inside the other tells the same of its leaving.
class TurnPair {
public:
    enum class Status : uint8_t { Apart, Touching, Unsure };
    // What kept the status at a probe, to check again cheaply at later poses: a face axis of
    // either box along which they are apart, or a point of one box (in its own frame) that
    // lies in the other.
    struct Witness {
        enum class Kind : uint8_t { None, RestingFace, MovingFace, MovingPoint, RestingPoint };
        Kind kind = Kind::None;
        int axis = 0;
        double point[3] = {0, 0, 0};
    };
    struct Probe {
        Status status = Status::Unsure;     // at this pose of the turn
        Status endStatus = Status::Unsure;  // for the box set at the turn's end, at this pose
        double keep = 0;     // the status holds through this much more turn (radians)
        double keepEnd = 0;  // ... and through the box set at the turn's end
        Witness witness;
    };

    TurnPair(const TurnedBox& moving, const OrientedBox& fixed);

    // The pair at the pose of the turn whose angle has this cosine and sine; the angles of
    // `keep` count onward, in the turn's direction. `slop`: the touch slop; `band`: how far
    // the boxes of the test can lie from the poses computed here (the float rounding of the
    // poses), inside which the status is Unsure; `endError`: how far the box set at the
    // turn's end lies from the turn's last pose.
    Probe At(double cos, double sin, double slop, double band, double endError) const;
    // Whether the witness still holds at another pose, by more than `margin` (the band, and
    // for the box set at the turn's end its deviation too; a moving face axis does not
    // speak for that box).
    bool Holds(const Witness& witness, double cos, double sin, double slop, double margin) const;

private:
    struct Wave {
        double a = 0, b = 0, c = 0;  // a + b cos + c sin
        double amp = 0;              // |(b, c)|: bounds the slope and the curvature
    };
    // Of the angle onward (the turn's sign folded into c).
    Wave _offset[3];     // moving centre minus resting centre, along the resting axes
    Wave _cosines[3][3];  // [i][k]: moving axis i . resting axis k
    Wave _toRest[3];     // resting centre minus moving centre, along the moving axes
    double _h[3], _e[3];  // half extents, moving and resting
    double _axis[3];      // the turn axis in the resting frame
    double _reach = 0;
    double _sign = 1;
    double _restCurve[3], _moveCurve[3];  // curvature bounds of the face gaps
    // The waves' a, b, c in a probe's order: offset, cosines [i][k], toRest; one spare.
    static constexpr int kWaves = 16;
    double _wa[kWaves] = {}, _wb[kWaves] = {}, _wc[kWaves] = {};
};
