#pragma once
// A mesh authored as skinned (the bent pipes). It is drawn as its building block with its
// object's transform; it is a type of its own so that code can gather the two kinds apart.
#include "Renderer.h"

class SkinnedMeshRenderer final : public Renderer {
    RS_COMPONENT(SkinnedMeshRenderer)
};
