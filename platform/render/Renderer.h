#pragma once
// What mesh and skinned mesh renderers share: a material and the building block they show.
// The renderer draws the block with the object's world transform in the material's colour.
#include "Material.h"
#include "Mesh.h"

#include "platform/core/Component.h"

#include <memory>

class Renderer : public Component {
    RS_COMPONENT(Renderer)
public:
    std::shared_ptr<Material> material;  // shared: every renderer holding it shows its changes
    MeshKind mesh = MeshKind::Box;
    static void Reflect(TypeBuilder<Renderer>& t);

    void Awake() override;  // reports a mesh value that names no building block

    // The building block; a value that names none (bad data) shows as a box.
    const Mesh& GetMesh() const;
    // The mesh's bounds in the object's own space (box colliders fit to them).
    MeshBounds LocalBounds() const { return GetMesh().bounds; }

protected:
    Renderer() = default;
};

// The local mesh bounds of the first live renderer on the object; false when it has none.
bool LocalMeshBounds(const GameObject& object, MeshBounds& out);
