#pragma once
// Whether two oriented boxes touch, and where: the separating-axis test on the 15 axes of
// two boxes, with contact points found by clipping.
//
// The touch rule. Boxes are closed sets, so a shared face, edge or corner touches. Along
// each axis the gap is |d·L| - rA - rB (d the centre offset, rA, rB the boxes' projected
// radii, L a unit axis); the boxes are apart when some gap exceeds the slop
//     slop = 1e-6 + 2.4e-7 * m,  m = the largest of |centre component| and half extent
// of either box. The slop absorbs the float rounding of the inputs (the axes and centres
// of rotated boxes are not exact), so a face that is shared in exact arithmetic touches
// at any pose, and the outcome does not hang on the last bit of any platform's
// arithmetic. For unit boxes within ten units of the origin the slop is below 4.5e-6, so a
// gap of 1e-5 is apart. The test runs in double precision on the float inputs.
// The axes of an edge pair whose directions are parallel to within 1e-6 rad are skipped:
// their cross product carries no direction, and the face axes already separate parallel
// edges.
//
// Contact points, for touching boxes, are world positions midway between the two surfaces:
// - face contact (the least penetrating axis is a face normal): the face of the other box
//   that faces it, clipped to the reference face; up to 8 points;
// - edge contact (an edge-pair axis penetrates clearly less than every face axis): the
//   midpoint of the closest points of the two edges; 1 point.
// Touching boxes always get at least one point; the deepest point comes first.
#include "OrientedBox.h"

#include <array>

inline constexpr int kMaxContactPoints = 8;

struct ContactPoints {
    std::array<Vector3, kMaxContactPoints> points{};
    int count = 0;
};

// True when the boxes touch under the rule above.
bool BoxesTouch(const OrientedBox& a, const OrientedBox& b);

// As BoxesTouch, and `gap` is the widest gap along the 15 axes (negative when every axis
// overlaps): the boxes are at least that far apart along a fixed direction, so a box that
// then moves no point by more than x keeps a gap of at least gap - x along it.
bool BoxesTouch(const OrientedBox& a, const OrientedBox& b, double& gap);

// As BoxesTouch; when they touch, fills `out` with the contact points (count >= 1).
// When apart, out.count is 0.
bool BoxContact(const OrientedBox& a, const OrientedBox& b, ContactPoints& out);

// The slop of the rule above for this pair.
double TouchSlop(const OrientedBox& a, const OrientedBox& b);
