#pragma once
// A material: a shared asset with a main colour. Renderers that share one see its changes.
#include "platform/core/Asset.h"
#include "platform/core/Color.h"

class Material final : public Asset {
    RS_ASSET(Material)
public:
    Color color = Color::White();
    static void Reflect(TypeBuilder<Material>& t);
    // A copy with its own identity (a renderer that must not change its siblings' colour).
    std::shared_ptr<Material> Clone() const;
};
