#pragma once
// What kind of property a tweener animates: the first part of its tween key.
#include <cstdint>

namespace Zestworks {

enum class RefType : int32_t {
    TransformPosition = 0,  // world and local positions alike, so they take over from each other
    TransformRotation = 1,
    TransformScale = 2,
    ImageColor = 3,
    MaterialColor = 4,
    CanvasGroupAlpha = 5,
    Float = 6,
    Vector3 = 7,
    Vector2 = 8,
    Quaternion = 9,
};

}  // namespace Zestworks
