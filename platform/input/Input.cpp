#include "Input.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <array>
#include <cstdint>

namespace {
// Presses waiting for a frame. A player cannot press this often between two frames; the
// surplus of a flooding source is dropped rather than grown into.
constexpr size_t kMaxPending = 16;

struct State {
    uint64_t scene = 0;  // the serial of the scene whose frames sample us

    std::array<Vector2, kMaxPending> pending{};
    size_t pendingCount = 0;

    int frame = -1;           // the frame the state below describes
    bool open = false;        // between this frame's input phase and its per-frame operations
    bool down = false;
    bool taken = false;       // an interface button took the press
    Vector2 position{};

    Input::PressRouter router = nullptr;
};

State& S() {
    static State s;
    return s;
}

void Apply(Vector2 p) {
    State& s = S();
    s.down = true;
    s.position = p;
    s.taken = s.router && s.router(p);
}

void TakePending() {
    State& s = S();
    if (s.pendingCount == 0) return;
    Vector2 p = s.pending[0];
    for (size_t i = 1; i < s.pendingCount; ++i) s.pending[i - 1] = s.pending[i];
    --s.pendingCount;
    Apply(p);
}

void Sample(uint64_t owner) {
    State& s = S();
    if (s.scene != owner) return;
    s.frame = Time::FrameCount();
    s.open = true;
    s.down = false;
    s.taken = false;
    TakePending();
}

void Close(uint64_t owner) {
    if (S().scene == owner) S().open = false;
}

// Installs the sampling into the current scene once; a new scene starts clean.
void Bind() {
    State& s = S();
    Scene* scene = Scene::Current();
    if (!scene || s.scene == scene->Serial()) return;
    uint64_t serial = scene->Serial();
    s.scene = serial;
    s.pendingCount = 0;
    s.frame = -1;
    s.open = s.down = s.taken = false;
    s.position = {};
    scene->AddSystem(FramePhase::Input, [serial] { Sample(serial); });
    scene->AddSystem(FramePhase::BeforeUpdate, [serial] { Close(serial); });
}

bool Current() {
    const State& s = S();
    const Scene* scene = Scene::Current();
    return scene && s.scene == scene->Serial() && s.frame == Time::FrameCount();
}
}  // namespace

namespace Input {
bool GetPointerDown() {
    Bind();
    const State& s = S();
    return Current() && s.down && !s.taken;
}

Vector2 PointerPosition() {
    Bind();
    return S().position;
}

void InjectPointerDown(Vector2 screenPosition) {
    Bind();
    State& s = S();
    if (s.open && Current() && !s.down) {
        Apply(screenPosition);
        return;
    }
    if (s.pendingCount < kMaxPending) s.pending[s.pendingCount++] = screenPosition;
}

void SetPressRouter(PressRouter router) { S().router = router; }
}  // namespace Input
