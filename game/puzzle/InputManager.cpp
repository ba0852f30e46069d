#include "InputManager.h"

#include "LifeSystem.h"
#include "Root.h"
#include "Turner.h"
#include "game/flow/EventManager.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

RS_REGISTER_COMPONENT(InputManager, Component)

void InputManager::Reflect(TypeBuilder<InputManager>& t) {
    t.Field("lifeCount", &InputManager::lifeCount)
        .Field("rotateLayer", &InputManager::rotateLayer)
        .Field("cameraSize", &InputManager::cameraSize);
}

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

void InputManager::Start() {
    if (Camera* camera = _camera.Get()) camera->orthographicSize = cameraSize;
    if (LifeSystem* lives = LifeSystem::instance.Get()) lives->SetLifeCount(lifeCount);
}

void InputManager::Update() {
    if (isBlocked || !Input::GetPointerDown()) return;
    Camera* camera = _camera.Get();
    if (!camera) return;
    Ray ray = camera->ScreenPointToRay(Input::PointerPosition());
    PhysicsHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, kTapDistance, LayerMask(static_cast<uint32_t>(rotateLayer)), hit))
        return;
    // Only a turner takes the tap: anything else on the tap layers leaves input free.
    Turner* turner = hit.collider->GetGameObject()->GetComponent<Turner>();
    if (!turner) return;
    isBlocked = true;
    if (BoxCollider* joint = turner->collisionCollider.Get())
        joint->excludeLayers = static_cast<int>(LayerMask::Of(Physics::NameToLayer(Turner::StaticLayer)).value);
    turner->RotateSystem();
}

bool InputManager::AnyTurnerMoving() const {
    for (const Ref<Turner>& t : _turners)
        if (const Turner* turner = t.Get(); turner && turner->IsMoving()) return true;
    return false;
}
