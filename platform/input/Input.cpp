/*
 * Gives the current scene's pointer at most one press per frame. InjectPointerDown applies a press
 * at once while the window opened by Sample lasts and no press counts yet, else queues it. Sample
 * takes the oldest queued press, and Close ends the window.
 */
#include "Input.h"

#include "PointerInput.h"
#include "platform/engine/Engine.h"
#include "platform/core/Time.h"

#include <array>
#include <cstdint>

namespace {
Input::PressRouter g_router = nullptr;  // the interface toolkit's, for every scene

// The current scene's pointer; none outside a scene.
PointerInput* S() {
    Engine* engine = Engine::Current();
    return engine ? &engine->input : nullptr;
}

// Down is set before the router runs, so a press injected from within the router is queued instead
// of recursing.
void Apply(PointerInput& s, Vector2 p) {
    s.down = true;
    s.position = p;
    s.taken = g_router && g_router(p);
}

void TakePending(PointerInput& s) {
    if (s.pendingCount == 0) return;
    Vector2 p = s.pending[0];
    for (size_t i = 1; i < s.pendingCount; ++i) s.pending[i - 1] = s.pending[i];
    --s.pendingCount;
    Apply(s, p);
}
}  // namespace

void PointerInput::Sample() {
    frame = Time::FrameCount();
    open = true;
    down = false;
    taken = false;
    TakePending(*this);
}

void PointerInput::Close() { open = false; }

namespace Input {
bool GetPointerDown() {
    const PointerInput* s = S();
    // The frame check hides the last frame's press until Sample runs.
    return s && s->frame == Time::FrameCount() && s->down && !s->taken;
}

Vector2 PointerPosition() {
    const PointerInput* s = S();
    return s ? s->position : Vector2{};
}

void InjectPointerDown(Vector2 screenPosition) {
    PointerInput* s = S();
    if (!s) return;
    if (s->open && s->frame == Time::FrameCount() && !s->down) {
        Apply(*s, screenPosition);
        return;
    }
    if (s->pendingCount < PointerInput::kMaxPending) s->pending[s->pendingCount++] = screenPosition;
}

void SetPressRouter(PressRouter router) { g_router = router; }
}  // namespace Input
