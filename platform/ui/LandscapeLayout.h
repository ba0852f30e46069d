#pragma once
// A second set of rectangle values for an interface object, used while the screen is
// landscape (its safe area wider than tall): a phone column turned sideways leaves a short
// screen, so a header lays out as one slim row and a card grows wide and short. The
// RectTransform's own values are the portrait layout. The root canvas's layout pass
// switches between the two whenever the orientation changes (and at its first layout),
// before it lays the rectangle out; the values in use at a switch are kept for the way back.
#include "platform/core/Component.h"

class RectTransform;

class LandscapeLayout final : public Component {
    RS_COMPONENT(LandscapeLayout)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    static void Reflect(TypeBuilder<LandscapeLayout>& t);

    // True when the screen's safe area is wider than it is tall.
    static bool IsLandscape();
    // Gives the rectangle the values of the orientation asked, keeping those it leaves
    // for the way back; nothing happens when it already has them.
    void Apply(RectTransform& rt, bool landscape);

private:
    // The values of the orientation not shown now.
    Vector2 _otherMin{}, _otherMax{}, _otherPivot{}, _otherPosition{}, _otherSize{};
    bool _landscape = false;
    bool _captured = false;
};
