#pragma once
// The primary pointer (mouse button, touch, or a script) as the game sees it in one frame.
//
// A source feeds presses with InjectPointerDown: the window between frames, the simulator
// from its input step. A press injected between frames, or during a frame after its
// per-frame operations began, counts for the next frame; one injected during the input
// phase of a frame (before the fixed steps and per-frame operations) counts for that
// frame. At most one press counts per frame; further ones carry over to the frames after.
//
// When a press lands on an interface button (see platform/ui: it needs an event
// dispatcher and a pointer input module in the scene), the button is clicked in the
// input phase and GetPointerDown() reads false for the rest of that frame: a tap on the
// interface never also reaches the game.
#include "platform/core/Vector2.h"

namespace Input {
// The primary pointer went down this frame and no interface button took the press.
bool GetPointerDown();
// Screen pixels from the bottom-left of the latest press (the origin before any).
Vector2 PointerPosition();

// A source's press at a screen point, pixels from the bottom-left.
void InjectPointerDown(Vector2 screenPosition);

// The interface's press dispatch: returns true when it took the press. One router; the
// interface toolkit installs it.
using PressRouter = bool (*)(Vector2 screenPosition);
void SetPressRouter(PressRouter router);
}  // namespace Input
