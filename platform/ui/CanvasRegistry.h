#pragma once
// The canvases of one scene (its scene's engine holds the list and, in every input phase
// before presses are dispatched, lays them out if anything they depend on changed;
// Canvas.cpp works on it).
#include "platform/core/Ref.h"
#include "platform/core/Screen.h"

#include <cstdint>
#include <vector>

class Canvas;
class RectTransform;

// What every layout reads from the screen.
struct LayoutScreen {
    int width = 0, height = 0;
    PixelRect safe;
    float pixelsPerDp = 0;
    bool landscape = false;
    bool operator==(const LayoutScreen&) const = default;
};

struct CanvasRegistry {
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<RectTransform>> rects;  // every rectangle set up; the destroyed ones pruned
    LayoutScreen screen;                // as the latest layout saw it
    bool dirty = true;                  // a rectangle set up, enabled, disabled; a text changed
    uint64_t layouts = 0;               // layouts done: what depends on them can keep results
};
