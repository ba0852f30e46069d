#pragma once
// The state of one scene's tweens and delayed calls (its scene's engine holds it and runs
// Advance; Tweening.cpp works on it). Records are pooled: slots are reused, and a steady
// stream of tweens allocates nothing once the pool has grown to the largest number alive
// at once. Destroying the pool drops whatever is pending, without completing it.
#include "Easing.h"

#include "platform/core/Callback.h"
#include "platform/core/HandleTable.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

#include <vector>

struct TweenPool {
    enum class Kind : uint8_t { LocalRotateAdd, LocalRotateTo, LocalScaleTo, DelayedCall };

    struct Record {
        bool live = false;  // false once finished or killed; freed at the next pass
        Kind kind = Kind::DelayedCall;
        Ease ease = Ease::Linear;
        Ref<Object> owner;  // the animated transform, or the asking component
        double start = 0;   // on the tween's clock: scaled game time, unscaled for delayed calls
        float duration = 0;
        float lastEased = 0;
        Vector3 euler{};
        Quaternion fromRotation, toRotation;
        Vector3 turnAxis{1, 0, 0};  // LocalRotateTo: from * AngleAxis(e * turnDegrees, turnAxis)
        float turnDegrees = 0;
        Vector3 fromScale{}, toScale{};
        Callback onComplete;
        Delegate<void(Vector3, float)> onTurn;
    };

    // Room made up front for this many at once: the shipped levels have at most about two
    // dozen alive (a root's pieces shrinking while a swing runs), so play in a fresh game
    // allocates nothing for its tweens. More still fit: the pool grows.
    static constexpr size_t kReserved = 64;
    TweenPool();

    HandleTable<Record> records;
    std::vector<Handle> order;  // live records in creation order; finished ones leave at the pass

    // Once a frame, before the components' per-frame operations.
    void Advance();
};
