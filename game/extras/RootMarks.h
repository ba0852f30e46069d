#pragma once
// Shape marks, so colour is never the only clue to which socket belongs to which root: when
// a level is built, each root gets a flat symbol (circle, triangle, square, diamond, star,
// cross, in hierarchy order) on its body and on each of its sockets, facing the camera.
// The marks are children of the pieces, so they shrink away with their root.
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

class Material;

class RootMarks final : public Component {
    RS_COMPONENT(RootMarks)
public:
    Color color{0.15f, 0.13f, 0.25f, 1};
    float bodySize = 0.55f;    // world units across
    float socketSize = 0.32f;  // fits inside the socket ring's hole
    static void Reflect(TypeBuilder<RootMarks>& t);

    void OnEnable() override;
    void OnDisable() override;

    static constexpr int kShapeCount = 6;

private:
    void OnLevelBuiltHandler();
    std::shared_ptr<Material> _material;
};
