#pragma once
// A rigid mesh: the building block drawn with its object's transform.
#include "Renderer.h"

class MeshRenderer final : public Renderer {
    RS_COMPONENT(MeshRenderer)
};
