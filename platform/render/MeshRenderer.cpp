#include "MeshRenderer.h"

RS_REGISTER_COMPONENT(MeshRenderer, Renderer)
