#pragma once
// An interface image: a coloured rectangle (or a named shape) on a canvas.
#include "platform/core/Component.h"

class Image final : public Component {
    RS_COMPONENT(Image)
public:
    Color color = Color::White();
    std::string shape = "rect";  // "rect", "rounded", "circle", "spot", "hand"
    float cornerRadius = 0;      // in reference pixels, for "rounded"
    bool raycastTarget = true;
    static void Reflect(TypeBuilder<Image>& t);
};
