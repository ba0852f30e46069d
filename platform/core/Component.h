#pragma once
// A behaviour attached to a game object, with fixed life phases:
//   Awake (set-up, when its object first is active in the hierarchy), OnEnable, Start
//   (first frame, before its first Update), Update, LateUpdate, FixedUpdate, contact
//   begin/end, OnDisable, OnDestroy.
// Only overridden per-frame phases cost anything: AddComponent<T> records which ones T has.
#include "Reflection.h"
#include "Sequence.h"

#include <string>
#include <vector>

class GameObject;
class Transform;
struct Collision;

namespace ComponentPhase {
enum : uint32_t { Update = 1, LateUpdate = 2, FixedUpdate = 4, Start = 8 };
}

class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    const std::string& GetGameObjectName() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsActiveAndEnabledForSequences() const;  // its object is active in the hierarchy
    bool HasStarted() const { return _started; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    Coroutine StartCoroutine(Sequence seq);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }
    uint32_t Phases() const { return _phases; }

    // Phases. Public so that the loop and the physics layer can call them; game code overrides.
    // Added from code (AddComponent<T>), before its set-up; not for loaded or copied ones,
    // whose fields come from their source. A box collider fits itself to the mesh here.
    virtual void OnAdded() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnDestroy() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _gameObject = nullptr;  // the owner; a component never outlives it
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
    uint32_t _phases = 0;
};

namespace component_detail {
template <class T>
constexpr uint32_t PhasesOf() {
    uint32_t p = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) p |= ComponentPhase::Update;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) p |= ComponentPhase::LateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) p |= ComponentPhase::FixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) p |= ComponentPhase::Start;
    return p;
}
template <class T, class = void>
struct HasOwnReflect : std::false_type {};
template <class T>
struct HasOwnReflect<T, std::void_t<decltype(static_cast<void (*)(TypeBuilder<T>&)>(&T::Reflect))>> : std::true_type {};

template <class T, class Base>
void DescribeComponentType(TypeInfo& info, const char* name) {
    // Lookups follow the registered chain of bases, so it must be the C++ one.
    static_assert(std::is_base_of_v<Base, T>, "a component registers under one of its bases");
    info.name = name;
    if constexpr (!std::is_same_v<T, Base>) info.base = &Base::StaticType();
    info.phases = PhasesOf<T>();
    info.cppType = &typeid(T);
    if constexpr (std::is_default_constructible_v<T>) {
        info.createComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    if constexpr (HasOwnReflect<T>::value) {
        TypeBuilder<T> b(info);
        T::Reflect(b);
    }
}
}  // namespace component_detail

// In the class body: RS_COMPONENT(Turner). In one .cpp: RS_REGISTER_COMPONENT(Turner, Component),
// which defines the type's description; loading finds it by name once a program registers
// it (RegisterTypes<Turner>()). Fields and button operations come from an optional static
// void Reflect(TypeBuilder<T>&).
#define RS_COMPONENT(T)                                                   \
public:                                                                   \
    static const TypeInfo& StaticType();                                  \
    const TypeInfo& GetType() const override { return StaticType(); }     \
                                                                          \
private:

#define RS_REGISTER_COMPONENT(T, Base)                                                      \
    const TypeInfo& T::StaticType() {                                                       \
        static const TypeInfo info = [] {                                                   \
            TypeInfo i;                                                                     \
            component_detail::DescribeComponentType<T, Base>(i, #T);                        \
            return i;                                                                       \
        }();                                                                                \
        return info;                                                                        \
    }

// A plain struct with registered fields (list elements, nested settings).
#define RS_STRUCT(T) \
public:              \
    static const TypeInfo& StaticType();

#define RS_REGISTER_STRUCT(T)                              \
    const TypeInfo& T::StaticType() {                      \
        static const TypeInfo info = [] {                  \
            TypeInfo i;                                    \
            i.name = #T;                                   \
            TypeBuilder<T> b(i);                           \
            T::Reflect(b);                                 \
            return i;                                      \
        }();                                               \
        return info;                                       \
    }

// The component templates need GameObject; every includer of Component.h gets both.
#include "GameObject.h"
