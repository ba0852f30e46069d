#pragma once
// A node of the scene: a name, an active flag, a layer (0..31), a transform and components.
#include "Object.h"
#include "Ref.h"

#include <memory>
#include <string>
#include <vector>

class Component;
class Transform;
struct TypeInfo;

class GameObject : public Object {
public:
    // Created in the current scene, active, at the top or under parent.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* GetTransform() const { return _transform; }
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    int GetLayer() const { return _layer; }
    void SetLayer(int layer);

    template <class T> T* AddComponent();
    Component* AddComponent(const TypeInfo& type);  // by registered type (loading)
    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    // Hierarchy order: this object, then children depth first; active objects only unless asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Nearest first, starting with this object.
    template <class T> T* GetComponentInParent() const;

    // Room for n more components of type T at once, on this object and in the scene's
    // lists, so that adding and destroying them in play allocates nothing but the
    // components themselves.
    template <class T> void ReserveComponents(size_t n);

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    size_t ChildCount() const;
    GameObject* ChildAt(size_t i) const;
    GameObject* ParentObject() const;

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    GameObject();
    Component* Attach(std::unique_ptr<Component> c, uint32_t phases, bool added = false);
    void ReserveRoom(size_t n, uint32_t phases);

    Transform* _transform = nullptr;  // owned in _components[0]
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    int _layer = 0;
    size_t _sceneIndex = 0;
};

#include "Component.h"

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    return static_cast<T*>(Attach(std::make_unique<T>(), component_detail::PhasesOf<T>(), true));
}

template <class T>
void GameObject::ReserveComponents(size_t n) {
    ReserveRoom(n, component_detail::PhasesOf<T>());
}

namespace component_detail {
template <class T>
concept Described = requires { { T::StaticType() } -> std::same_as<const TypeInfo&>; };

// T's own registered description, or none when T only inherits one (a class without
// RS_COMPONENT), so that the lookup below falls back to the language's cast.
template <class T>
const TypeInfo* OwnType() {
    static const TypeInfo* const info = T::StaticType().cppType == &typeid(T) ? &T::StaticType() : nullptr;
    return info;
}

// The component as a T, or none: by the registered type chain (a few pointer compares),
// which lookups on hot paths rely on.
template <class T>
T* As(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (Described<T> && std::is_base_of_v<Component, T>) {
        if (const TypeInfo* info = OwnType<T>()) return c->GetType().IsA(*info) ? static_cast<T*>(c) : nullptr;
        return dynamic_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace component_detail

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components)
        if (c->IsAlive())
            if (auto* t = component_detail::As<T>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
        if (c->IsAlive())
            if (auto* t = component_detail::As<T>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0, n = ChildCount(); i < n; ++i)
        if (T* t = ChildAt(i)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (size_t i = 0, n = ChildCount(); i < n; ++i) ChildAt(i)->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->ParentObject())
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }
