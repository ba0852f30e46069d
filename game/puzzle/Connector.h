#pragma once
// Marks a purely visual link between pieces (a stem, a bracket). Nothing looks for it;
// level designers use it to tell such objects apart from the colliding ones.
#include "platform/core/Component.h"

class Connector final : public Component {
    RS_COMPONENT(Connector)
};
