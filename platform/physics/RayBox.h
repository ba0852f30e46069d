#pragma once
// The exact ray / oriented box test (slab test in the box's frame, double precision).
//
// Boxes are closed: a ray that grazes a face, an edge or a corner hits it. A ray whose
// origin lies inside or on the box hits at distance 0, at the origin. A hit farther than
// maxDistance (inclusive) is no hit; so is any hit of a zero or non-finite direction.
#include "OrientedBox.h"

// `direction` need not have unit length: the distance is in world units along it. On a
// hit, sets distance and returns true.
bool RayBox(const OrientedBox& box, Vector3 origin, Vector3 direction, float maxDistance, float& distance);
