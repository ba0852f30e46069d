#pragma once
// The scene: owns every game object, runs their life phases and the frame loop's steps.
// One scene is current at a time (tests make their own).
#include "GameObject.h"
#include "Transform.h"
#include "Ref.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class Component;
class Engine;
class SequenceRunner;
class Transform;

// The program's hooks into the frame, each at a fixed place (FrameLoop.h gives the order,
// with the engine's own hooks in each phase).
enum class FramePhase {
    Input,         // after time advanced, before the engine samples the pointer: a source's presses
    FixedStep,     // in each fixed step, after the physics step
    BeforeUpdate,  // after the tweening library, before the components' per-frame operations
    Render,        // after the late per-frame operations: drawing
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();
    // Unique for every scene made in this process: a new scene may reuse an old one's
    // address, so services that keep per-scene state compare this, not the pointer.
    uint64_t Serial() const { return _serial; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Destroyed at once for every reference; freed at the end of the frame.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    // A copy of source's tree (same names, poses, components and field values; references
    // inside the tree point to the copies). Set-up runs once the copy is active.
    GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr, bool worldPositionStays = false);

    const std::vector<Transform*>& RootObjects() const { return _roots; }
    // First active object named name, or at a path "A/B/C" from a top object.
    GameObject* Find(std::string_view nameOrPath) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

    Ref<Component> mainCamera;

    // The facilities' state (physics, input, tweens, canvases, sequences), created with the
    // scene and freed with it.
    // None while the scene's teardown frees them.
    Engine* GetEngine() const { return _engine.get(); }
    SequenceRunner* GetSequenceRunner() const;

    // A program's hook; in its phase the hooks run in the order they were added. One added
    // or removed while hooks run takes effect from the next pass.
    int AddSystem(FramePhase phase, std::function<void()> fn);
    void RemoveSystem(int id);
    // Called on every change of an object's own active flag (the simulator traces it).
    std::function<void(GameObject&)> onActiveChanged;

    // The frame's steps, in the order the FrameLoop calls them.
    void StepInput();
    void StepFixed();        // one fixed step: fixed operations, physics, fixed-step waits
    void StepStarts();       // first frames of components not yet started
    void StepUpdate();       // tweening library, then per-frame operations
    void StepFrameWaits();   // next-frame and seconds waits
    void StepLate();         // late per-frame operations, then render
    void StepEndOfFrame();   // end-of-frame waits
    void FreeDestroyed();
    size_t ObjectCount() const { return _objects.size(); }

    // The watched transforms (Transform::Watch) that moved since the last call, each once,
    // replacing the contents of `out`; their world poses are worked out as they are taken.
    void TakeMovedTransforms(std::vector<Ref<Transform>>& out);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct System {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        bool removed = false;
    };

    GameObject* NewObject(std::string name, Transform* parent);
    void Register(Component* c);
    // Room for n more components with these phases in the lists they join and leave.
    void ReserveRegistrations(size_t n, uint32_t phases);
    void Activate(Component* c);  // Awake once, then OnEnable, queue Start
    void HierarchyChanged(GameObject* go, bool nowActive);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const;
    void RunSystems(FramePhase phase);
    GameObject* CloneTree(const GameObject& src, Transform* parent, std::vector<std::pair<Object*, Object*>>& map);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots;
    std::vector<Component*> _updaters, _lateUpdaters, _fixedUpdaters, _startQueue;
    std::vector<GameObject*> _pendingObjects;
    std::vector<Ref<Transform>> _movedTransforms;
    std::vector<std::unique_ptr<Component>> _pendingComponents;
    std::unique_ptr<Engine> _engine;
    std::vector<System> _systems;
    std::vector<System> _addedSystems;  // added during a pass, joined after it
    int _runningSystems = 0;
    int _nextSystemId = 1;
    int _suspendActivation = 0;
    uint64_t _serial = 0;
    bool _anyDestroyed = false;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (Transform* r : _roots)
        if (T* t = r->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (Transform* r : _roots) r->GetGameObject()->GetComponentsInChildren<T>(out, includeInactive);
}
