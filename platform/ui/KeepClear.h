#pragma once
// Marks an interface rectangle (a header, a counter, a button that stays on screen) that
// the level must not be drawn under. FreeScreenRect gives the part of the screen the
// marked rectangles leave: the largest strip beside their common bounds (below a header,
// beside a side bar), chosen for an area of the given aspect; so insets and orientation
// layouts that move the marked rectangles move the free part with them. The screen here
// is its safe area (Screen::SafeArea): nothing of the level goes under a notch either.
#include "UiRect.h"

#include "platform/core/Component.h"

class KeepClear final : public Component {
    RS_COMPONENT(KeepClear)
public:
    static void Reflect(TypeBuilder<KeepClear>& t);
    void Awake() override;

    // In screen pixels; the whole safe area when nothing active is marked. areaAspect is the
    // width / height of what is to be shown there (the strip that shows it largest wins).
    // Kept from the previous call while no layout ran and no mark moved.
    static UiRect FreeScreenRect(float areaAspect);

private:
    static UiRect Compute(float areaAspect);
};
