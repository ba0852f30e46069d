#include "LandscapeLayout.h"

#include "RectTransform.h"

#include "platform/core/Screen.h"

#include <utility>

RS_REGISTER_COMPONENT(LandscapeLayout, Component)

void LandscapeLayout::Reflect(TypeBuilder<LandscapeLayout>& t) {
    t.Field("anchorMin", &LandscapeLayout::anchorMin)
        .Field("anchorMax", &LandscapeLayout::anchorMax)
        .Field("pivot", &LandscapeLayout::pivot)
        .Field("anchoredPosition", &LandscapeLayout::anchoredPosition)
        .Field("sizeDelta", &LandscapeLayout::sizeDelta);
}

bool LandscapeLayout::IsLandscape() {
    PixelRect safe = Screen::SafeArea();
    return safe.width > safe.height;
}

void LandscapeLayout::Apply(RectTransform& rt, bool landscape) {
    if (!_captured) {
        // Until the first switch the rectangle shows portrait and the fields hold landscape.
        // Taken at the first layout, not at set-up: a canvas set up earlier lays this object
        // out before its own set-up, and one built in code has its fields set after it.
        _captured = true;
        _otherMin = anchorMin;
        _otherMax = anchorMax;
        _otherPivot = pivot;
        _otherPosition = anchoredPosition;
        _otherSize = sizeDelta;
    }
    if (landscape == _landscape) return;
    _landscape = landscape;
    std::swap(rt.anchorMin, _otherMin);
    std::swap(rt.anchorMax, _otherMax);
    std::swap(rt.pivot, _otherPivot);
    std::swap(rt.anchoredPosition, _otherPosition);
    std::swap(rt.sizeDelta, _otherSize);
}
