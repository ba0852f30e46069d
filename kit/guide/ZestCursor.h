#pragma once
// The guide's pointing hand: shows a pressed or a released hand, and leans into its own
// horizontal motion, closing a fifth of the remaining angle every frame (so the ease does
// not depend on the frame time).
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Zestworks {

class ZestCursor final : public Component {
    RS_COMPONENT(ZestCursor)
public:
    float RotationPower = 0;  // degrees of lean per unit of horizontal movement in one frame
    Ref<GameObject> Released;
    Ref<GameObject> Pressed;

    static void Reflect(TypeBuilder<ZestCursor>& t);
    void Awake() override;   // takes the rest angle and the starting position
    void Update() override;  // the lean

    // Shows one hand and hides the other; the one to hide goes first.
    void SetPressed(bool isPressed);

    float DefaultZAngle() const { return _defaultZAngle; }
    float TargetAngle() const { return _targetAngle; }

private:
    float _defaultZAngle = 0;  // world z Euler angle at set-up
    float _targetAngle = 0;
    Vector3 _lastPos{};
};

}  // namespace Zestworks
