/*
 * Creates objects through the current scene and passes their component, layer and activity changes
 * on to it. Attach takes ownership of a component, links it back to this object, registers it with
 * the scene and activates it if the object is active. SetActive works out the hierarchy state from
 * its own flag and the parent's, and calls the scene only when that state changes.
 */
#include "GameObject.h"

#include "Log.h"
#include "Reflection.h"
#include "Scene.h"
#include "Transform.h"

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene* s = Scene::Current();
    return s ? s->CreateGameObject(std::move(name), parent) : nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A game object can only be in one layer. The layer needs to be in the range [0...31]", this);
        return;
    }
    if (layer == _layer) return;
    _layer = layer;
    // Without watchers nothing is queued.
    if (_transform->_watchers) _transform->Queue();  // the collision world reads the layer
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // A type that is not default constructible has no factory and cannot be added by its
    // description.
    if (!type.createComponent) {
        Log::Error("Cannot add component of type " + type.name, this);
        return nullptr;
    }
    return Attach(type.createComponent(), type.phases);
}

void GameObject::ReserveRoom(size_t n, uint32_t phases) {
    _components.reserve(_components.size() + n);
    ObjectTable::Handles().Reserve(ObjectTable::Handles().SlotCount() + n);
    if (Scene* s = Scene::Current()) s->ReserveRegistrations(n, phases);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, uint32_t phases, bool added) {
    if (!IsAlive()) return nullptr;
    // Stays valid after the move below, because _components then owns the same component.
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_phases = phases;
    _components.push_back(std::move(c));
    if (Scene* s = Scene::Current()) {
        s->Register(raw);
        if (added) raw->OnAdded();
        // OnAdded may have destroyed the component, so it is checked again. Activation is skipped
        // while the scene has it suspended.
        if (raw->IsAlive() && _activeInHierarchy && s->_suspendActivation == 0) s->Activate(raw);
    }
    return raw;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || !IsAlive()) return;
    _activeSelf = active;
    Scene* s = Scene::Current();
    if (s && s->onActiveChanged) s->onActiveChanged(*this);
    Transform* p = _transform->GetParent();
    bool parentActive = p ? p->GetGameObject()->ActiveInHierarchy() : true;
    bool now = active && parentActive;
    // Under an inactive parent the state stays false, so only _activeSelf changes.
    if (now != _activeInHierarchy && s) s->HierarchyChanged(this, now);
}

size_t GameObject::ChildCount() const { return _transform->ChildCount(); }
GameObject* GameObject::ChildAt(size_t i) const { return _transform->GetChild(i)->GetGameObject(); }
GameObject* GameObject::ParentObject() const {
    Transform* p = _transform->GetParent();
    return p ? p->GetGameObject() : nullptr;
}
