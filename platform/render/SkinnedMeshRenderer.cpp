#include "SkinnedMeshRenderer.h"

RS_REGISTER_COMPONENT(SkinnedMeshRenderer, Renderer)
