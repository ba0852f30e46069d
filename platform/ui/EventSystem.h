#pragma once
// The interface's event dispatcher. Together with a StandaloneInputModule anywhere in the
// scene it routes pointer presses to buttons (see Input.h and Button.h): the topmost
// button under the press takes it. Without both, presses reach the game only.
#include "platform/core/Component.h"

class EventSystem final : public Component {
    RS_COMPONENT(EventSystem)
public:
    // The first dispatcher in hierarchy order that is enabled and active, or none.
    static EventSystem* Current();
};
