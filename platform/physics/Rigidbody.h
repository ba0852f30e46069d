#pragma once
// A rigid body: makes its object's subtree one moving body for contact reports. Bodies
// never move by themselves here; the gravity switch and the frozen axes are kept as data.
#include "PhysicsWorld.h"
#include "platform/core/Component.h"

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
    void OnDestroy() override;
    BodyId Id() const { return _id; }

private:
    BodyId _id;
};
