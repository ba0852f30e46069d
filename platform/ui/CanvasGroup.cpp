/*
 * Registers the component type and exposes its fields by name to the reflection system.
 */
#include "CanvasGroup.h"

RS_REGISTER_COMPONENT(CanvasGroup, Component)

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
