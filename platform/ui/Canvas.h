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
// Floor: minDpPerUnit (when above 0) is the least size of a reference pixel in dp
// (Screen::PixelsPerDp), so an authored size keeps its physical size on a short or dense
// screen: on a landscape phone the reference's height would shrink a 150-unit button to
// 32 dp. Where the floor holds, the reference no longer fits along the short side; the
// interface there takes its landscape layout (LandscapeLayout).
//
// Safe area: the screen's insets (Screen::SafeArea) keep the interface clear of a notch or
// a home bar. The reference resolution fits inside the safe area, and a root canvas lays
// its children out in the safe area, except those that stretch over the whole canvas
// (anchors (0, 0) to (1, 1)): those are backdrops (the dimming behind a panel) and cover
// the whole screen, the insets included, so a panel that holds presses holds them there too.
//
// The layout of every canvas is refreshed each frame before input is dispatched (and on
// demand), so a change of screen size, insets, anchors or sizes shows the same frame. A
// frame in which none of that changed (nor a rectangle's parent or local position, an
// activation, a text, a canvas's fields) leaves the layout as it is and costs a look at
// each rectangle's fields.
#include "platform/core/Component.h"

class RectTransform;

// The rectangle a child is anchored in: its size, and where the parent's origin lies in
// it (0..1 on each axis, as a pivot), in the parent's units.
struct LayoutFrame {
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};
};

class Canvas final : public Component {
    RS_COMPONENT(Canvas)
public:
    Vector2 referenceResolution{1080, 1920};
    int sortingOrder = 0;  // higher canvases are drawn, and take presses, above lower ones
    float minDpPerUnit = 0;  // the floor of the scale, in dp per reference pixel; 0: none
    static void Reflect(TypeBuilder<Canvas>& t);
    void Awake() override;

    // A canvas with no canvas above it is an overlay; one below another canvas is a part
    // of that canvas and lays out like any rectangle.
    bool IsRootCanvas() const;
    float ScaleFactor() const;  // screen pixels per reference pixel
    Vector2 Size() const;       // in reference pixels: the screen divided by ScaleFactor()
    // Where a child of this canvas is laid out: the safe area, or the whole canvas for a
    // backdrop (and for every child of a nested canvas).
    LayoutFrame FrameFor(const RectTransform& child) const;

    // Places this canvas and lays out the rectangles below it.
    void Layout();
    // Every canvas that has been set up, when anything a layout reads changed since the
    // latest; Layout() on one canvas always lays it out.
    static void LayoutAll();
    // The next LayoutAll() lays out whatever it finds (an activation, a text changed).
    static void MarkLayoutChanged();

private:
    struct Inputs {
        Vector2 referenceResolution;
        float minDpPerUnit = 0;
        bool root = true;
        bool operator==(const Inputs&) const = default;
    };
    Inputs _remembered{};
};
