#include "kit/guide/ZestCursor.h"

#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Zestworks {

RS_REGISTER_COMPONENT(ZestCursor, Component)

void ZestCursor::Reflect(TypeBuilder<ZestCursor>& t) {
    t.Field("RotationPower", &ZestCursor::RotationPower)
        .Field("Released", &ZestCursor::Released)
        .Field("Pressed", &ZestCursor::Pressed);
}

void ZestCursor::Awake() {
    Transform* tr = GetTransform();
    _defaultZAngle = tr->eulerAngles().z;
    _lastPos = tr->position();
}

void ZestCursor::Update() {
    Transform* tr = GetTransform();
    const Vector3 pos = tr->position();
    // A move to the left leans the hand counter-clockwise.
    const float dx = _lastPos.x - pos.x;
    _targetAngle = _defaultZAngle + dx * RotationPower;
    _lastPos = pos;

    const Vector3 euler = tr->eulerAngles();
    // The shortest signed turn from the current angle to the target: the angle reads back
    // in [0, 360), so a lean of -4 arrives here as 356.
    const float diff = _targetAngle - euler.z;
    float d = std::clamp(diff - std::floor(diff / 360.0f) * 360.0f, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    tr->SetEulerAngles({euler.x, euler.y, euler.z + d * 0.2f});
}

void ZestCursor::SetPressed(bool isPressed) {
    GameObject* hide = (isPressed ? Released : Pressed).Get();
    GameObject* show = (isPressed ? Pressed : Released).Get();
    if (hide) hide->SetActive(false);
    if (show) show->SetActive(true);
}

}  // namespace Zestworks
