#pragma once
// The part of the world a level needs in view: every root's body, sockets and pieces, and
// the disc each swing of an arm sweeps about its joint (the joint's distance to the farthest
// corner of the colliders that swing with it), plus a margin. Measured once, at the level's
// first frame; in the camera's own right and up axes, so the camera can frame it directly.
#include "platform/core/Vector2.h"

class Camera;
class InputManager;

struct PlayArea {
    static constexpr float kMargin = 0.5f;  // world units around the pieces and sweeps

    Vector2 min{0, 0};
    Vector2 max{0, 0};
    bool empty = true;

    static PlayArea Measure(const InputManager& level, const Camera& camera);
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
};
