#include "Renderer.h"

#include "platform/core/Log.h"

#include <string>

RS_REGISTER_COMPONENT(Renderer, Component)

void Renderer::Reflect(TypeBuilder<Renderer>& t) { t.Field("material", &Renderer::material).Field("mesh", &Renderer::mesh); }

namespace {
bool Valid(MeshKind k) { return static_cast<unsigned>(k) < static_cast<unsigned>(MeshKindCount); }
}  // namespace

void Renderer::Awake() {
    if (!Valid(mesh))
        Log::Error("Renderer on '" + GetGameObjectName() + "' names no mesh (" +
                       std::to_string(static_cast<int>(mesh)) + "); it shows a box",
                   this);
}

const Mesh& Renderer::GetMesh() const { return Mesh::Get(Valid(mesh) ? mesh : MeshKind::Box); }

bool LocalMeshBounds(const GameObject& object, MeshBounds& out) {
    if (const Renderer* r = object.GetComponent<Renderer>()) {
        out = r->LocalBounds();
        return true;
    }
    return false;
}
