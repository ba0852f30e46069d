#pragma once
// The state of one scene's physics (its scene's engine holds it; Physics.cpp works on it):
// the collision world and the components registered with it.
// Only what changed is synced: the colliders on objects whose transform moved (the scene's
// list of watched transforms) and those marked here (set up, enabled or disabled, a body
// above them added, removed, enabled or disabled).
#include "Collision.h"
#include "PhysicsWorld.h"
#include "platform/core/Ref.h"

#include <vector>

class BoxCollider;
class Rigidbody;
class Transform;

struct PhysicsScene {
    PhysicsWorld world;
    std::vector<Ref<BoxCollider>> changed;  // to sync in full, body included; each once
    std::vector<Ref<Transform>> movedTransforms;  // scratch: the watched transforms taken for a sync
    std::vector<BoxCollider*> found;        // scratch: the colliders below a body that changed
    std::vector<Rigidbody*> bodies;
    std::vector<ContactEvent> events;  // a copy: delivery may create or destroy colliders
    std::vector<BodyId> moved;         // bodies that a reaction moved in this delivery
    bool delivering = false;
};
