#pragma once
// The scene's physics: one collision world per scene, stepped in every fixed step (box
// poses taken from the transforms, body membership from the rigid bodies above each
// collider), contact begin and end delivered to the components of the body's object,
// and ray casts.
#include "LayerMask.h"
#include "PhysicsWorld.h"
#include "platform/core/Vector3.h"

class BoxCollider;
class Transform;

struct PhysicsHit {
    BoxCollider* collider = nullptr;
    Transform* transform = nullptr;
    Vector3 point;
    float distance = 0;
};

namespace Physics {
PhysicsWorld& World();
PhysicsLayers& Layers();
int NameToLayer(std::string_view name);
// The nearest hit within maxDistance on a layer of mask.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, PhysicsHit& hit);
// One fixed step: sync, step, deliver. The scene's fixed-step system calls it.
void Step();

// Registration by the components (installs the fixed-step system on first use).
void Register(BoxCollider* c);
void Unregister(BoxCollider* c);
}  // namespace Physics
