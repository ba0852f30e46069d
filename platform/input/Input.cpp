#include "Input.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <array>
#include <memory>

namespace {
// Presses waiting for a frame. A player cannot press this often between two frames; the
// surplus of a flooding source is dropped rather than grown into.
constexpr size_t kMaxPending = 16;

struct State {
    // The scene whose frames sample us, and a token its system holds: the token expires
    // with the scene, so a new scene at the same address is told apart.
    Scene* scene = nullptr;
    std::weak_ptr<int> alive;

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

void Sample(Scene* owner) {
    State& s = S();
    if (s.scene != owner) return;
    s.frame = Time::FrameCount();
    s.open = true;
    s.down = false;
    s.taken = false;
    TakePending();
}

void Close(Scene* owner) {
    if (S().scene == owner) S().open = false;
}

// Installs the sampling into the current scene once; a new scene starts clean.
void Bind() {
    State& s = S();
    Scene* scene = Scene::Current();
    if (!scene || (s.scene == scene && !s.alive.expired())) return;
    auto token = std::make_shared<int>(0);
    s.scene = scene;
    s.alive = token;
    s.pendingCount = 0;
    s.frame = -1;
    s.open = s.down = s.taken = false;
    s.position = {};
    scene->AddSystem(FramePhase::Input, [token, scene] { Sample(scene); });
    scene->AddSystem(FramePhase::BeforeUpdate, [token, scene] { Close(scene); });
}

bool Current() {
    const State& s = S();
    return s.scene == Scene::Current() && !s.alive.expired() && s.frame == Time::FrameCount();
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
