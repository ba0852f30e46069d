#pragma once
// A checked reference to a running tween or delayed call of the tweening library. It reads
// as inactive once the tween finished, was killed, or its owner was destroyed; operations
// on an inactive handle do nothing.
#include "platform/core/Callback.h"
#include "platform/core/Vector3.h"

#include <cstdint>

class TweenHandle {
public:
    constexpr TweenHandle() = default;

    bool IsActive() const;
    // Stops it where it is; its completion action never runs.
    void Kill() const;
    // Sets the action run once when it completes (replacing an earlier one).
    const TweenHandle& OnComplete(Callback action) const;
    // Rotation tweens: sets the action told, each frame the tween turns its target, the turn
    // just added, as degrees about an axis of the target's own frame. That is the path the
    // target takes, which its poses alone cannot tell (a full turn, a half turn's side);
    // the physics sweeps a moving body along it. Other tweens never call it.
    const TweenHandle& OnTurn(Delegate<void(Vector3, float)> action) const;

    constexpr bool operator==(const TweenHandle&) const = default;

private:
    friend struct TweenAccess;
    constexpr TweenHandle(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}
    uint32_t _slot = 0;
    uint32_t _generation = 0;  // 0: never a tween
};
