#pragma once
// Decides whether a frame needs drawing at all: a frame whose draw list is the one last
// drawn (same camera, background, screen size, and every item with its matrices, colours
// and texts) would put the same picture on screen, so the window skips its GL work and its
// swap, and the page leaves the canvas as it is (the browser shows the last picture).
//
// Keep one gate per surface. It keeps a copy of the last list drawn; once that copy has
// seen a frame's worth of items, comparing and remembering allocate nothing.
#include <cstdint>

#include "platform/render/DrawList.h"

class RedrawGate {
public:
    // True when the list differs from the last one drawn (or nothing was drawn yet, or
    // Invalidate was called since); the list is then remembered as drawn.
    bool ShouldDraw(const DrawList& list);
    // The next frame draws whatever it holds: the surface lost its picture (a window
    // uncovered on a display that keeps no copy, a context made anew).
    void Invalidate() { _valid = false; }

    int64_t FramesDrawn() const { return _framesDrawn; }
    int64_t FramesSkipped() const { return _framesSkipped; }

private:
    DrawList _last;
    bool _valid = false;
    int64_t _framesDrawn = 0;
    int64_t _framesSkipped = 0;
};

// Whether two lists put the same picture on screen (exact comparison of every value).
bool SameDrawing(const DrawList& a, const DrawList& b);
