#pragma once
// A socket of a root. isMatched is true while the tip pipe of one of its root's arms is
// seated in it; the turners set and clear it, the root reads it.
#include "platform/core/Component.h"

class Target final : public Component {
    RS_COMPONENT(Target)
public:
    bool isMatched = false;

    void Awake() override { isMatched = false; }
};
