#pragma once
// A box collider: centre and size in its object's space, solid or trigger, and a set of
// layers it ignores. Added from code to an object with a mesh it fits the mesh's bounds.
// It is part of the moving body of the nearest rigid body above it (or on its object),
// else at rest; its layer is its object's layer.
// The world reads the fields, the pose and the layer when the collider is set up or
// enabled, when its object (or one above) moves or changes layer, and when its body changes;
// so a change to a field of a collider at rest shows with the next of those.
#include "LayerMask.h"
#include "PhysicsWorld.h"
#include "platform/core/Component.h"

class Rigidbody;

class BoxCollider final : public Component {
    RS_COMPONENT(BoxCollider)
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    bool isTrigger = false;
    int excludeLayers = 0;  // a layer mask: bit i ignores layer i
    static void Reflect(TypeBuilder<BoxCollider>& t);

    void OnAdded() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ColliderId Id() const { return _id; }
    // The rigid body it moves with, as of the latest sync; none at rest.
    Rigidbody* Body() const;
    // The centre of the box in the world.
    Vector3 WorldCenter() const;
    static BoxCollider* FromId(ColliderId id);

private:
    friend struct PhysicsSync;  // Physics.cpp: the sync keeps the body and the queue flag
    ColliderId _id;
    Ref<Rigidbody> _body;
    bool _changeQueued = false;
};
