#pragma once
// The state of one scene's physics (its scene's engine holds it; Physics.cpp works on it):
// the collision world and the components registered with it.
#include "Collision.h"
#include "PhysicsWorld.h"

#include <vector>

class BoxCollider;
class Rigidbody;

struct PhysicsScene {
    PhysicsWorld world;
    std::vector<BoxCollider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<ContactEvent> events;  // a copy: delivery may create or destroy colliders
    std::vector<BodyId> moved;         // bodies that a reaction moved in this delivery
    bool delivering = false;
};
