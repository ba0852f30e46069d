/*
 * Turns presses into swings and keeps the camera framed on the level. Awake gathers the roots and
 * turners and blocks input, the level-started event unblocks it, and Start measures the play area
 * and hands the lives to the LifeSystem. Each Update first reframes if the free part of the screen
 * has changed, then handles a new press. A press that finds a turner sets isBlocked, and this
 * class does not clear it when the swing ends; Root, for one, does so after a removal.
 */
#include "InputManager.h"

#include "LifeSystem.h"
#include "Root.h"
#include "TapReach.h"
#include "TapRipple.h"
#include "Turner.h"
#include "game/flow/EventManager.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/KeepClear.h"

RS_REGISTER_COMPONENT(InputManager, Component)

void InputManager::Reflect(TypeBuilder<InputManager>& t) {
    t.Field("lifeCount", &InputManager::lifeCount)
        .Field("rotateLayer", &InputManager::rotateLayer)
        .Field("cameraSize", &InputManager::cameraSize);
}

// The lists must be filled before Start, whose play area measurement goes through roots.
void InputManager::Awake() {
    std::vector<Root*> found;
    GetGameObject()->GetComponentsInChildren<Root>(found);
    roots.assign(found.begin(), found.end());
    std::vector<Turner*> turners;
    GetGameObject()->GetComponentsInChildren<Turner>(turners);
    _turners.assign(turners.begin(), turners.end());
    _camera = Camera::Main();
    isBlocked = true;
}

void InputManager::OnEnable() {
    EventManager::SubscribeOnLevelStarted(Callback::Member(this, &InputManager::OnLevelStartedHandler));
}

void InputManager::OnDisable() {
    EventManager::UnsubscribeOnLevelStarted(Callback::Member(this, &InputManager::OnLevelStartedHandler));
}

void InputManager::OnLevelStartedHandler() { isBlocked = false; }

// Without a camera the play area stays empty, so Update never frames anything, but the lives are
// still set.
void InputManager::Start() {
    if (Camera* camera = _camera.Get()) {
        camera->orthographicSize = cameraSize;
        _playArea = PlayArea::Measure(*this, *camera);
        FrameCamera();
    }
    if (LifeSystem* lives = LifeSystem::instance.Get()) lives->SetLifeCount(lifeCount);
}

void InputManager::FrameCamera() {
    Camera* camera = _camera.Get();
    if (!camera || _playArea.empty) return;
    // A flat area has no usable ratio, so it counts as square instead of dividing by zero.
    float aspect = _playArea.Height() > 0 ? _playArea.Width() / _playArea.Height() : 1.0f;
    _framedIn = KeepClear::FreeScreenRect(aspect);
    camera->Frame(_playArea.min, _playArea.max, _framedIn.Min(), _framedIn.Max(), cameraSize);
}

void InputManager::Update() {
    if (!_playArea.empty) {
        // The layout of this frame is done before per-frame operations run.
        float aspect = _playArea.Height() > 0 ? _playArea.Width() / _playArea.Height() : 1.0f;
        // Compares with the rectangle stored by the latest framing, so the camera is left alone
        // while the layout stands still.
        if (!(KeepClear::FreeScreenRect(aspect) == _framedIn)) FrameCamera();
    }
    if (!Input::GetPointerDown()) return;
    Camera* camera = _camera.Get();
    // A blocked press gives no turner either, so it still shows the ripple.
    Turner* turner = !isBlocked && camera ? TurnerAt(*camera, Input::PointerPosition()) : nullptr;
    if (!turner) {
        TapRipple::Show(Input::PointerPosition());
        return;
    }
    // Set before the swing starts, so a further press cannot start a second one.
    isBlocked = true;
    if (BoxCollider* joint = turner->collisionCollider.Get())
        joint->excludeLayers = static_cast<int>(LayerMask::Of(Physics::NameToLayer(Turner::StaticLayer)).value);
    turner->RotateSystem();
}

// A ray that hits an object without a Turner falls through to the reach search, just as a miss
// does. The reach is given in dp and scaled to pixels, so it follows the screen's density.
Turner* InputManager::TurnerAt(const Camera& camera, Vector2 press) const {
    Ray ray = camera.ScreenPointToRay(press);
    PhysicsHit hit;
    if (Physics::Raycast(ray.origin, ray.direction, kTapDistance, LayerMask(static_cast<uint32_t>(rotateLayer)), hit)) {
        // Only a turner takes the tap: anything else on the tap layers leaves input free.
        if (Turner* turner = hit.collider->GetGameObject()->GetComponent<Turner>()) return turner;
    }
    return TapReach::Nearest(_turners, camera, press, TapReach::kReachDp * Screen::PixelsPerDp(), rotateLayer, kTapDistance);
}

bool InputManager::AnyTurnerMoving() const {
    for (const Ref<Turner>& t : _turners)
        if (const Turner* turner = t.Get(); turner && turner->IsMoving()) return true;
    return false;
}
