#pragma once
// The guide's pointing hand as a handful of rounded rectangles (finger, knuckles, thumb,
// palm, cuff, each with an outline), so any renderer that draws rounded rectangles can
// draw it. The fingertip sits at the given point; pressed, the hand shrinks a little
// towards its tip and a translucent ripple shows under it.
#include <array>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

struct RoundedShape {
    Vector2 center;     // pixels from the bottom-left
    Vector2 size;
    float cornerRadius = 0;
    float rotation = 0; // degrees counter-clockwise about the centre
    Color color;
};

inline constexpr int HandShapeMax = 24;

// Fills out in drawing order (back to front) and returns how many shapes were written.
int BuildHandShapes(Vector2 fingertip, float height, bool pressed, float rotation, Color tint,
                    std::array<RoundedShape, HandShapeMax>& out);
