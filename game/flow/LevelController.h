#pragma once
// The component on the top object of every level template: templates load as it, a
// level left in the scene is found by it, and the live copy is held as it.
#include "platform/core/Component.h"

class LevelController final : public Component {
    RS_COMPONENT(LevelController)
};
