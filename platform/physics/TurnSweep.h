#pragma once
// The poses of a box along a turn about a fixed axis through a pivot: how a moving body's
// colliders are placed between two collision steps when the code that moves the body says
// how it turned (a swing about a joint). Angles are radians; a positive angle turns as
// Quaternion::AngleAxis does about the same axis.
#include "OrientedBox.h"
#include "Vector3d.h"

class TurnedBox {
public:
    // `axis` must be a unit vector.
    TurnedBox(const OrientedBox& box, Vector3d pivot, Vector3d axis);

    // The box turned by the angle whose cosine and sine these are.
    OrientedBox At(double cos, double sin) const;
    // The farthest any point of the box lies from the axis: no point moves more than
    // Reach() times the angle turned.
    double Reach() const { return _reach; }
    // Bounds holding the box at every pose of a turn from 0 to `angle` (either sign, any size).
    Aabb SweptBounds(double angle) const;

private:
    // Centre and axes, each split into the part along the turn axis, the part across it,
    // and the axis crossed with it: v(angle) = along + across cos + crossed sin.
    Vector3d _along[4], _across[4], _crossed[4];
    Vector3d _pivot;
    Vector3 _half;
    double _reach = 0;
};

// The largest gap between the boxes along the three face normals of `fixed`: when it
// exceeds the touch slop the boxes are apart (BoxContact.h), and while `moving` turns by
// an angle a it shrinks by at most moving's reach times a, since these normals stay put.
double FaceGap(const OrientedBox& moving, const OrientedBox& fixed);
