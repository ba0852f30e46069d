#pragma once
// Fades an interface subtree: its alpha multiplies every image and label below it.
#include "platform/core/Component.h"

class CanvasGroup final : public Component {
    RS_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    static void Reflect(TypeBuilder<CanvasGroup>& t);
};
