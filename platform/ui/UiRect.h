#pragma once
// An axis-aligned rectangle in screen pixels from the bottom-left (or in a UI object's own
// units, relative to its pivot).
#include "platform/core/Vector2.h"

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    constexpr bool operator==(const UiRect&) const = default;
};
