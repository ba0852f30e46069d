#pragma once
// The tweening library: eased tweens of a transform's local rotation and local scale, and
// delayed calls.
//
// Time: tweens follow scaled game time (they stand still at a time scale of 0); delayed
// calls follow unscaled time. Everything advances once per frame, before the components'
// per-frame operations, and in the order it was created. A tween's clock starts when it is
// created: one made during frame k first moves in frame k + 1, and one made by another's
// completion action waits for the next frame. A duration of d seconds ends in the first
// frame at least d (less 1e-6) after the start; that frame puts the end value exactly and
// then runs the completion action.
//
// Owners: a tween is owned by the transform it animates, a delayed call by the component
// that asked for it. When the owner is destroyed it is killed without completing; when the
// owner is only deactivated it runs on. A null or destroyed target gives an inactive handle.
#include "TweenHandle.h"

#include "Easing.h"

#include "platform/core/Callback.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

#include <cstddef>

class Component;
class Transform;

namespace Tweening {
// Turns by eulerDegrees about the target's own local axes (per step z, then x, then y),
// adding each frame's change of the eased angle to the current local rotation:
// local = local x Euler((e_k - e_(k-1)) x eulerDegrees). Never aims at an end pose, so a
// 360 degree turn turns, a 180 degree turn goes the way its sign says, and a target
// re-parented on the way keeps turning from where it is.
TweenHandle LocalRotateAdd(Transform* target, Vector3 eulerDegrees, float duration, Ease ease);
// From the local rotation at the call to endValue, along the shorter arc.
TweenHandle LocalRotateTo(Transform* target, Quaternion endValue, float duration, Ease ease);
// From the local scale at the call to endValue (an absolute scale).
TweenHandle LocalScaleTo(Transform* target, Vector3 endValue, float duration, Ease ease);
// Runs action after delay seconds of unscaled time.
TweenHandle DelayedCall(Component* owner, float delay, Callback action);

// Tweens and delayed calls not yet finished or killed (those of a destroyed owner are
// counted until the next frame's pass drops them).
size_t ActiveCount();
}  // namespace Tweening
