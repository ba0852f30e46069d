#pragma once
// A rigid body: makes its object's subtree one moving body for contact reports. Bodies
// never move by themselves here; the gravity switch and the frozen axes are kept as data.
//
// The code that moves the body can say how it moved: AddTurn, a turn about the object's own
// axis through its origin (a swing about a joint). The turns add up until the next
// collision step, which then finds the body's contacts along that path and not only where
// it ended (PhysicsWorld.h); without them a step tests the body where it is.
#include "PhysicsWorld.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace RigidbodyConstraints {
enum : int { None = 0, FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126 };
}

class Rigidbody final : public Component {
    RS_COMPONENT(Rigidbody)
public:
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;
    static void Reflect(TypeBuilder<Rigidbody>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    BodyId Id() const { return _id; }

    // Adds a turn of `degrees` about `localAxis` (the object's own frame) to the motion
    // since the last step. A turn about the opposite axis counts as a negative one; about
    // any other axis the pending motion is no longer one turn, and the next step tests the
    // body where it is.
    void AddTurn(Vector3 localAxis, float degrees);
    // The axis of the latest turn: a contact's `turnAfter` (Collision.h) is about it.
    Vector3 TurnAxis() const { return _turnAxis; }
    // The pending turn, for the physics step; false (and nothing pending) when there is
    // no single turn to sweep.
    bool TakeTurn(Vector3& localAxis, float& degrees);

private:
    BodyId _id;
    Vector3 _turnAxis{1, 0, 0};
    double _turnDegrees = 0;
    bool _turnKnown = true;
};
