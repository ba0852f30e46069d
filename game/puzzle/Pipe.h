#pragma once
// Marks an arm segment that collides with the world. Its arm gives it a box collider at
// set-up; the arm's last pipe in hierarchy order is the tip that seats in a socket.
#include "platform/core/Component.h"

class Pipe final : public Component {
    RS_COMPONENT(Pipe)
};
