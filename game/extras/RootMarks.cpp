#include "RootMarks.h"

#include <vector>

#include "PlayedLevel.h"
#include "game/flow/EventManager.h"
#include "game/puzzle/Root.h"
#include "game/puzzle/Target.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

RS_REGISTER_COMPONENT(RootMarks, Component)

namespace {
constexpr MeshKind kShapes[RootMarks::kShapeCount] = {MeshKind::MarkCircle, MeshKind::MarkTriangle, MeshKind::MarkSquare,
                                                      MeshKind::MarkDiamond, MeshKind::MarkStar, MeshKind::MarkCross};
// In front of the piece's face towards the camera (the camera looks along +z).
constexpr float kLift = 0.7f;

void AddMark(Transform& piece, MeshKind shape, float size, const std::shared_ptr<Material>& material) {
    GameObject* mark = GameObject::Create("Mark", &piece);
    Transform* t = mark->GetTransform();
    t->SetPosition(piece.position() + Vector3{0, 0, -kLift});
    t->SetRotation(Quaternion::Identity());  // upright, whichever way the socket faces
    // Undo the piece's own stretch, so a circle stays a circle on a wide body.
    const Vector3 s = piece.lossyScale();
    auto inverse = [](float v) { return v != 0 ? 1 / v : 1; };
    t->SetLocalScale({size * inverse(s.x), size * inverse(s.y), 1});
    MeshRenderer* r = mark->AddComponent<MeshRenderer>();
    r->mesh = shape;
    r->material = material;
}
}  // namespace

void RootMarks::Reflect(TypeBuilder<RootMarks>& t) {
    t.Field("color", &RootMarks::color).Field("bodySize", &RootMarks::bodySize).Field("socketSize", &RootMarks::socketSize);
}

void RootMarks::OnEnable() { EventManager::SubscribeOnLevelBuilt(Callback::Member(this, &RootMarks::OnLevelBuiltHandler)); }

void RootMarks::OnDisable() {
    EventManager::UnsubscribeOnLevelBuilt(Callback::Member(this, &RootMarks::OnLevelBuiltHandler));
}

void RootMarks::OnLevelBuiltHandler() {
    GameObject* level = Extras::CurrentLevelObject();
    if (!level) return;
    if (!_material) {
        _material = std::make_shared<Material>();
        _material->color = color;
    }
    std::vector<Root*> roots;
    std::vector<Target*> sockets;
    level->GetComponentsInChildren<Root>(roots);
    if (roots.size() > static_cast<size_t>(kShapeCount))
        Log::Warning("RootMarks: \"" + level->GetName() + "\" has " + std::to_string(roots.size()) + " roots, more than " +
                     std::to_string(kShapeCount) + " shapes; some roots share a mark.");
    for (size_t i = 0; i < roots.size(); ++i) {
        const MeshKind shape = kShapes[i % kShapeCount];
        Transform* rootTransform = roots[i]->GetTransform();
        if (Transform* body = rootTransform->Find("Body")) AddMark(*body, shape, bodySize, _material);
        sockets.clear();
        roots[i]->GetGameObject()->GetComponentsInChildren<Target>(sockets);
        for (Target* s : sockets) AddMark(*s->GetTransform(), shape, socketSize, _material);
    }
}
