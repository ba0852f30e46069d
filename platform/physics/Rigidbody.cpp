/*
 * Ties one body in the physics world to the component's lifetime, and sums the turns reported
 * between steps into one signed angle that TakeTurn hands over and resets.
 */
#include "Rigidbody.h"

#include "Physics.h"

RS_REGISTER_COMPONENT(Rigidbody, Component)

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints);
}

#include <cmath>

void Rigidbody::Awake() {
    PhysicsWorld* w = Physics::World();
    if (!w) return;
    _id = w->CreateBody();
    Physics::Register(this);
    Physics::BodyChanged(this);
}

void Rigidbody::OnEnable() { Physics::BodyChanged(this); }
void Rigidbody::OnDisable() { Physics::BodyChanged(this); }

void Rigidbody::OnDestroy() {
    if (PhysicsWorld* w = Physics::World()) w->DestroyBody(_id);
    Physics::Unregister(this);
    Physics::BodyChanged(this);
    _id = {};
}

void Rigidbody::AddTurn(Vector3 localAxis, float degrees) {
    const float length = localAxis.Magnitude();
    if (!(length > 0) || !std::isfinite(degrees)) {
        _turnKnown = false;
        return;
    }
    const Vector3 axis = localAxis / length;
    // Also reached when earlier turns cancelled to exactly 0; _turnKnown is left alone, so a
    // refusal holds until TakeTurn.
    if (_turnDegrees == 0) {
        _turnAxis = axis;
        _turnDegrees = degrees;
        return;
    }
    const float along = Vector3::Dot(axis, _turnAxis);
    // Both axes have unit length, so this is the cosine between them, near 1 or -1 for a shared
    // line.
    if (std::fabs(along) < 1 - 1e-6f) {
        _turnKnown = false;
        _turnAxis = axis;
    }
    // 30 degrees, then 10 about the opposite axis, leaves 20.
    _turnDegrees += along < 0 ? -double(degrees) : double(degrees);
}

bool Rigidbody::TakeTurn(Vector3& localAxis, float& degrees) {
    // Must be read before the reset below; the axis stays for TurnAxis().
    const bool known = _turnKnown && _turnDegrees != 0;
    localAxis = _turnAxis;
    degrees = static_cast<float>(_turnDegrees);
    _turnDegrees = 0;
    _turnKnown = true;
    return known;
}
