/*
 * Finds the pixel at which an object is tapped, by projecting one world point of it through the
 * main camera.
 */
#include "TapTarget.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

std::optional<Vector2> TapTargetScreenPoint(const GameObject& target) {
    const Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    Vector3 world = target.GetTransform()->position();
    // The first box collider that is alive and enabled decides; later ones are not looked at.
    for (const auto& c : target.Components())
        if (auto* box = dynamic_cast<const BoxCollider*>(c.get()); box && box->IsAlive() && box->IsEnabled()) {
            world = box->WorldCenter();
            break;
        }
    Vector3 screen = camera->WorldToScreenPoint(world);
    return Vector2{screen.x, screen.y};
}
