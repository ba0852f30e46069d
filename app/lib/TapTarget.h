#pragma once
// Where the simulator's "tapObject" presses: the main camera's screen point of the centre
// of the object's first enabled box collider, or of its position when it has none. The
// one place that knows how an object is found on screen.
#include <optional>

#include "platform/core/Vector2.h"

class GameObject;

// None without a main camera.
std::optional<Vector2> TapTargetScreenPoint(const GameObject& target);
