#pragma once
// The rectangle of an interface object, relative to its parent's rectangle:
//   size     = parent size x (anchorMax - anchorMin) + sizeDelta
//   pivot    = the point of the rectangle (0..1 on each axis) that sits at the object's
//              local position; rotation and scale turn about it
//   position = the anchors' reference point (between anchorMin and anchorMax, by pivot)
//              + anchoredPosition, in the parent's local units (reference pixels)
// The object's Transform is the live pose: the layout writes its local x and y from the
// anchored position, and a move made through the Transform (a tween) shows in
// anchoredPosition at the next layout. Writing anchoredPosition moves the object then;
// SetAnchoredPosition moves it at once. Local z, rotation and scale are left alone.
// The parent's rectangle is the parent's RectTransform, or the canvas when the parent is
// a root canvas; an object with neither above it keeps its local position.
#include "UiRect.h"

#include "platform/core/Component.h"

class RectTransform final : public Component {
    RS_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    static void Reflect(TypeBuilder<RectTransform>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Width and height in the object's own units (reference pixels under a canvas).
    Vector2 Size() const;
    // Sets sizeDelta so that Size() reads the given width or height.
    void SetWidth(float width);
    void SetHeight(float height);
    void SetAnchoredPosition(Vector2 p);

    // The rectangle in the object's own units, relative to its pivot.
    UiRect LocalRect() const;
    // The screen pixels the rectangle covers (the bounds of its corners, after rotation
    // and scale). Meaningful below an overlay canvas.
    UiRect ScreenRect() const;
    // Exact for rotated and scaled rectangles; a rectangle scaled to nothing holds nothing.
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // Writes the object's local x, y from the anchors (see above).
    void ApplyLayout();
    // The same, inside a parent rectangle already known (the canvas's pass down the tree);
    // returns this rectangle's size.
    Vector2 ApplyLayoutIn(Vector2 parentSize, Vector2 parentPivot);

    // Whether anything the layout reads of this rectangle (its fields, its parent, the
    // local position a tween may have moved) differs from the latest Remember().
    bool ChangedSinceLayout() const;
    void Remember();

private:
    struct Inputs {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, local;
        const Transform* parent = nullptr;
        bool operator==(const Inputs&) const = default;
    };
    Inputs Current() const;
    Inputs _remembered{};
    Vector2 _appliedReference{};  // the anchors' reference point at the latest layout
    Vector2 _appliedAnchored{};   // anchoredPosition as the latest layout left it
    bool _laidOut = false;
};

// The screen rectangle of any interface object: its RectTransform's, or an empty one at
// its world position when it has none.
UiRect ScreenRectOf(const GameObject& object);
