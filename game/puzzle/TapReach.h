#pragma once
// Finding the joint a press meant when the tap ray missed every tap collider: each turner
// owns the screen points within a reach of its tap collider's outline on screen (the hull of
// the box's projected corners). Only enabled tap colliders on the tap layers, in front of the
// camera and within the ray's length, count; the nearest outline wins (0 inside it), the
// earlier turner on a tie.
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

#include <vector>

class Camera;
class Turner;

namespace TapReach {
inline constexpr float kReachDp = 24;  // so every tap area is at least 48 dp across

// The distance in pixels from the press to the turner's tap collider on screen; negative
// when the turner has no tap collider that counts.
float ScreenDistance(const Turner& turner, const Camera& camera, Vector2 press, int layerMask, float maxDistance);

Turner* Nearest(const std::vector<Ref<Turner>>& turners, const Camera& camera, Vector2 press, float reachPixels,
                int layerMask, float maxDistance);
}  // namespace TapReach
