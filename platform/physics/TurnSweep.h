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
    // False when no pose of a turn from 0 to `angle` comes within `margin` of `fixed`: the
    // balls round both boxes, taken in distance from the axis, along it and in angle about it.
    bool MayMeet(const OrientedBox& fixed, double angle, double margin) const;
    // The largest angle (radians) through which a point of the box (world space, at a pose
    // of the turn) stays in `fixed`, whose faces it lies `depth` inside or deeper; either
    // direction of the turn. Bounds each face plane's approach on its own: the point moves
    // along a circle, closing on a plane with normal n by at most
    // t |n . (axis x r)| + t^2/2 |n . r| over an angle t (r: the point off the axis).
    double AngleInside(Vector3d point, const OrientedBox& fixed) const;
    // With the box at a pose of the turn given by `at`: the largest angle (radians, either
    // direction) through which some face normal of `fixed` keeps them more than `margin`
    // apart, by the same bound for the box's every point; negative when no face normal
    // holds them that far apart at `at` itself.
    double AngleApart(const OrientedBox& at, const OrientedBox& fixed, double margin) const;

private:
    // Centre and axes, each split into the part along the turn axis, the part across it,
    // and the axis crossed with it: v(angle) = along + across cos + crossed sin.
    Vector3d _along[4], _across[4], _crossed[4];
    Vector3d _pivot, _axis;
    Vector3 _half;
    double _reach = 0;
    double _ballRadius = 0;  // of the ball round the box, about its centre
};

// A point of `moving` that lies in `fixed`, and its depth there: the least distance from it
// to a face plane of `fixed` (negative when even the best point tried lies outside). Both
// boxes hold the point, so they touch (BoxContact.h) for as long as it moves less than the
// depth: a turn keeps them touching through any angle below depth / (its distance from the axis).
double CommonPoint(const OrientedBox& moving, const OrientedBox& fixed, Vector3d& point);
