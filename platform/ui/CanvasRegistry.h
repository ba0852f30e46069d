#pragma once
// The canvases of one scene (its scene's engine holds the list and lays them out in every
// input phase, before presses are dispatched; Canvas.cpp works on it).
#include "platform/core/Ref.h"

#include <vector>

class Canvas;

struct CanvasRegistry {
    std::vector<Ref<Canvas>> canvases;
};
