#include "Rigidbody.h"

#include "Physics.h"

RS_REGISTER_COMPONENT(Rigidbody, Component)

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints);
}

void Rigidbody::Awake() { _id = Physics::World().CreateBody(); }

void Rigidbody::OnDestroy() {
    Physics::World().DestroyBody(_id);
    _id = {};
}
