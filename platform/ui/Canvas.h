#pragma once
// A screen-space overlay canvas: the root of an interface tree. Its object is placed at
// the screen's centre and scaled so that one unit below it is one reference pixel; so a
// UI object's world position is its screen position in pixels (from the bottom-left).
//
// Scaling rule: the whole reference resolution (1080 x 1920 by default) always fits on
// the screen, scale = min(screen width / reference width, screen height / reference
// height). On a screen of another shape the canvas grows past the reference along the
// other axis (a taller phone gets a taller canvas), so anchored elements keep to the
// screen's edges and nothing authored for the reference is ever cut off.
//
// The layout of every canvas is refreshed each frame before input is dispatched (and on
// demand), so a change of screen size, anchors or sizes shows the same frame.
#include "platform/core/Component.h"

class Canvas final : public Component {
    RS_COMPONENT(Canvas)
public:
    Vector2 referenceResolution{1080, 1920};
    int sortingOrder = 0;  // higher canvases are drawn, and take presses, above lower ones
    static void Reflect(TypeBuilder<Canvas>& t);
    void Awake() override;

    // A canvas with no canvas above it is an overlay; one below another canvas is a part
    // of that canvas and lays out like any rectangle.
    bool IsRootCanvas() const;
    float ScaleFactor() const;  // screen pixels per reference pixel
    Vector2 Size() const;       // in reference pixels: the screen divided by ScaleFactor()

    // Places this canvas and lays out the rectangles below it.
    void Layout();
    // Every canvas that has been set up.
    static void LayoutAll();
};
