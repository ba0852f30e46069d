#pragma once
// The state of one scene's pointer (its scene's engine holds it and runs Sample and Close;
// Input.cpp works on it).
#include "platform/core/Vector2.h"

#include <array>
#include <cstddef>

struct PointerInput {
    // Presses waiting for a frame. A player cannot press this often between two frames; the
    // surplus of a flooding source is dropped rather than grown into.
    static constexpr size_t kMaxPending = 16;
    std::array<Vector2, kMaxPending> pending{};
    size_t pendingCount = 0;

    int frame = -1;      // the frame the state below describes
    bool open = false;   // between this frame's input phase and its per-frame operations
    bool down = false;
    bool taken = false;  // an interface button took the press
    Vector2 position{};

    // The input phase: this frame's press (the oldest waiting), dispatched to the interface.
    void Sample();
    // Before the per-frame operations: later presses wait for the next frame.
    void Close();
};
