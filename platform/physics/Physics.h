#pragma once
// The scene's physics: one collision world per scene (its engine holds it), stepped in every fixed step (box
// poses taken from the transforms that moved since the last step, body membership from
// the rigid bodies above each collider, kept until a body or a parent changes), contact
// begin and end delivered to the components of the body's object, and ray casts.
#include "LayerMask.h"
#include "PhysicsWorld.h"
#include "platform/core/Vector3.h"

class BoxCollider;
struct PhysicsScene;
class Rigidbody;
class Transform;

struct PhysicsHit {
    BoxCollider* collider = nullptr;
    Transform* transform = nullptr;
    Vector3 point;
    float distance = 0;
};

namespace Physics {
// The current scene's world; none outside a scene.
PhysicsWorld* World();
// The current scene's layers; outside a scene, the project's settings.
const PhysicsLayers& Layers();
int NameToLayer(std::string_view name);
// The nearest hit within maxDistance on a layer of mask.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, PhysicsHit& hit);
// One fixed step: sync, step, deliver. The engine calls it in every fixed step.
// A reaction that moves a body (a crash puts it back where it first touched) drops the
// rest of that body's events of the step, along a path it no longer took, and its next
// step starts where the reaction left it.
void Step(PhysicsScene& scene);
// The same for one body alone, between fixed steps: code about to stop a body (remove it,
// put its pieces back on another layer) calls it first, so the contacts of the stretch it
// moved since the last step are reported, now. Does nothing while contacts are delivered.
void StepBody(Rigidbody* body);

// Registration by the components, with the current scene's physics.
void Register(Rigidbody* b);
void Unregister(Rigidbody* b);
// The collider is synced in full at the next step: set up, enabled, disabled.
void MarkChanged(BoxCollider* c);
// The body was added, removed, enabled or disabled: the colliders below it look again for
// the body they belong to.
void BodyChanged(Rigidbody* b);
}  // namespace Physics
