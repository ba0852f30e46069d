#pragma once
// The interface's pointer input module: its presence (enabled and active, anywhere in the
// scene) lets the event dispatcher hand pointer presses to buttons.
#include "platform/core/Component.h"

class StandaloneInputModule final : public Component {
    RS_COMPONENT(StandaloneInputModule)
public:
    // The first module in hierarchy order that is enabled and active, or none.
    static StandaloneInputModule* Current();
};
