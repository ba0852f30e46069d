/*
 * Answers a component's queries through its owning object, switches it on and off, and hands
 * coroutine calls to Sequences with the component as owner.
 */
#include "Component.h"

#include "Log.h"
#include "Scene.h"

RS_REGISTER_COMPONENT(Component, Component)

Component::~Component() = default;

Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

const std::string& Component::GetGameObjectName() const {
    static const std::string none;
    return _gameObject ? _gameObject->GetName() : none;
}

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}

// Leaves out _enabled: a disabled component still passes while its object is active.
bool Component::IsActiveAndEnabledForSequences() const {
    return IsAlive() && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || !IsAlive()) return;
    _enabled = enabled;
    // Here only the flag changes; no phase is called.
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || !_awoken) return;
    Scene* scene = Scene::Current();
    if (enabled) {
        if (scene) scene->Activate(this);
    } else if (_enabledCalled) {
        // Cleared first, so code called from OnDisable already sees no enable outstanding.
        _enabledCalled = false;
        OnDisable();
    }
}

Coroutine Component::StartCoroutine(Sequence seq) { return Sequences::Start(this, std::move(seq)); }
void Component::StopCoroutine(Coroutine c) { Sequences::Stop(c); }
void Component::StopAllCoroutines() { Sequences::StopAll(this); }
