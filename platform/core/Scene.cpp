/*
 * Owns the game objects and drives their life: creation, copying, activation, destruction and the
 * steps of a frame. Activate wakes and enables a component and queues it for StepStarts; from then
 * on the update steps reach it through the raw-pointer lists that Register fills. Destroy runs the
 * callbacks and marks the target dead, while FreeDestroyed later purges those lists and frees the
 * memory, so a loop in progress can still test a dead pointer. Callbacks may re-enter the scene,
 * which is why liveness is tested again after them.
 */
#include "Scene.h"

#include "Log.h"
#include "Reflection.h"
#include "Sequence.h"
#include "TimeState.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

namespace {
Scene* g_current = nullptr;
uint64_t g_nextSerial = 1;
}

Scene::Scene() : _engine(std::make_unique<Engine>()) {
    // The newest scene takes over as current. Destroying an older one leaves that alone, and
    // destroying the newest leaves no current scene rather than going back to the previous one.
    g_current = this;
    _serial = g_nextSerial++;
    ResetTimeState();
}

Scene::~Scene() {
    // Tear down without life phases: the scene is going away as a whole. Sequences stop
    // first (their frames may refer to objects); the engine goes last, after the objects
    // that registered with its facilities.
    ::Sequences::StopEvery(_engine->sequences);
    _startQueue.clear();
    _updaters.clear();
    _lateUpdaters.clear();
    _fixedUpdaters.clear();
    _roots.clear();
    _pendingComponents.clear();
    _pendingObjects.clear();
    // Marking comes as a full pass before any object is freed, so a Ref read from a destructor
    // finds nothing, whichever object goes first.
    for (auto& o : _objects) {
        for (auto& c : o->_components) c->MarkDestroyed();
        o->MarkDestroyed();
    }
    _objects.clear();
    _engine.reset();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }

// reset() empties the pointer before it deletes the engine, so a call made from the engine's
// teardown gets null here.
SequenceRunner* Scene::GetSequenceRunner() const { return _engine ? &_engine->sequences : nullptr; }

GameObject* Scene::NewObject(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->_name = std::move(name);
    // The object's slot in _objects, which FreeDestroyed uses to remove it without a search;
    // whatever moves an object within that vector must update it.
    raw->_sceneIndex = _objects.size();
    _objects.push_back(std::move(go));
    auto t = std::unique_ptr<Transform>(new Transform());
    t->_gameObject = raw;
    t->_scene = this;
    // Preset so that Activate neither calls Awake on the transform nor queues it for Start.
    t->_awoken = true;
    t->_started = true;
    raw->_transform = t.get();
    // The transform goes in first: CloneTree takes slot 0 to be the transform and copies the other
    // components from index 1.
    raw->_components.push_back(std::move(t));
    if (parent && parent->IsAlive()) {
        raw->_transform->_parent = parent;
        parent->_children.push_back(raw->_transform);
        raw->_activeInHierarchy = parent->GetGameObject()->ActiveInHierarchy();
    } else {
        _roots.push_back(raw->_transform);
        raw->_activeInHierarchy = true;
    }
    return raw;
}

void Scene::TakeMovedTransforms(std::vector<Ref<Transform>>& out) {
    out.clear();
    // The swap hands the caller's emptied buffer to the scene, so passing the same vector on each
    // call reuses its capacity in both directions.
    out.swap(_movedTransforms);
    for (const Ref<Transform>& ref : out)
        if (Transform* t = ref.Get()) {
            t->_moveQueued = false;
            t->LocalToWorldMatrix();  // clean again, so its next move queues it again
        }
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent); }

void Scene::Register(Component* c) {
    uint32_t p = c->_phases;
    if (p & ComponentPhase::Update) _updaters.push_back(c);
    if (p & ComponentPhase::LateUpdate) _lateUpdaters.push_back(c);
    if (p & ComponentPhase::FixedUpdate) _fixedUpdaters.push_back(c);
}

void Scene::ReserveRegistrations(size_t n, uint32_t phases) {
    auto room = [n](auto& list) { list.reserve(list.size() + n); };
    if (phases & ComponentPhase::Update) room(_updaters);
    if (phases & ComponentPhase::LateUpdate) room(_lateUpdaters);
    if (phases & ComponentPhase::FixedUpdate) room(_fixedUpdaters);
    room(_startQueue);
    room(_pendingComponents);
}

// The caller checks that the object is active in the hierarchy before calling this. Awake then
// runs even for a disabled component, while OnEnable and the Start queue wait until it is enabled.
void Scene::Activate(Component* c) {
    if (!c->IsAlive()) return;
    if (!c->_awoken) {
        c->_awoken = true;
        c->Awake();
    }
    // Awake may have destroyed the component or deactivated its object, so both are tested again.
    if (!c->IsAlive() || !c->_gameObject->ActiveInHierarchy()) return;
    if (c->_enabled && !c->_enabledCalled) {
        // Set before the callback, so that an OnEnable that leads back here does not run a second
        // time.
        c->_enabledCalled = true;
        c->OnEnable();
        if (c->IsAlive() && !c->_started && !c->_startQueued) {
            c->_startQueued = true;
            _startQueue.push_back(c);
        }
    }
}

// Lists a parent before its children. The passes that derive active flags depend on this, since
// they read the parent's flag as already settled.
void Scene::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const {
    out.push_back(go);
    for (Transform* child : go->_transform->_children) CollectSubtree(child->GetGameObject(), out);
}

void Scene::HierarchyChanged(GameObject* go, bool nowActive) {
    // Flags first for the whole subtree, then the phases in hierarchy order.
    std::vector<GameObject*> changed;
    std::vector<GameObject*> stack{go};
    go->_activeInHierarchy = nowActive;
    changed.push_back(go);
    std::vector<GameObject*> order;
    CollectSubtree(go, order);
    changed.clear();
    for (GameObject* o : order) {
        if (o == go) {
            changed.push_back(o);
            continue;
        }
        Transform* p = o->_transform->_parent;
        // Activating a parent leaves a child whose own flag is off inactive: its value stays
        // false, so it is not listed as changed, and neither are the objects below it.
        bool v = o->_activeSelf && p->GetGameObject()->_activeInHierarchy;
        if (v != o->_activeInHierarchy) {
            o->_activeInHierarchy = v;
            changed.push_back(o);
        }
    }
    Ref<GameObject> root(go);
    for (GameObject* o : changed) {
        if (!o->IsAlive()) continue;
        if (nowActive) {
            // The size is read again on each round because Awake or OnEnable may add or remove
            // components.
            for (size_t i = 0; i < o->_components.size(); ++i) {
                if (!o->IsAlive() || !o->_activeInHierarchy) break;
                Activate(o->_components[i].get());
            }
        } else {
            for (size_t i = 0; i < o->_components.size(); ++i) {
                Component* c = o->_components[i].get();
                if (c->_enabledCalled) {
                    c->_enabledCalled = false;
                    c->OnDisable();
                }
                // OnDisable may have shortened the list, so the index is tested again before the
                // slot is read.
                if (i < o->_components.size()) ::Sequences::StopAll(o->_components[i].get());
            }
        }
    }
}

void Scene::Destroy(GameObject* go) {
    if (!go || !go->IsAlive()) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    // OnDisable runs over the whole subtree before the first OnDestroy, and marking comes after
    // both, so these callbacks can normally still reach the other objects being destroyed.
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* o : subtree)
        for (auto& c : o->_components) ::Sequences::StopAll(c.get());
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            // A component that was never awoken, such as one on an object that was never active,
            // gets no OnDestroy.
            if (c->_awoken && c->IsAlive() && c != o->_transform) c->OnDestroy();
        }
    if (go->IsAlive()) go->_transform->DetachFromParent();
    for (GameObject* o : subtree) {
        // An OnDestroy may itself have destroyed part of this subtree; that part is already marked
        // and pending, and queuing it twice would free it twice.
        if (!o->IsAlive()) continue;
        for (auto& c : o->_components) {
            ::Sequences::StopAll(c.get());  // anything an OnDestroy started
            c->MarkDestroyed();
        }
        o->MarkDestroyed();
        _pendingObjects.push_back(o);
    }
    _anyDestroyed = true;
}

void Scene::Destroy(Component* c) {
    if (!c || !c->IsAlive()) return;
    GameObject* go = c->_gameObject;
    if (c == go->_transform) {
        Log::Error("Can't destroy Transform component of '" + go->GetName() +
                       "'. If you want to destroy the game object, please call Destroy on the game object instead.",
                   go);
        return;
    }
    if (c->_enabledCalled) {
        c->_enabledCalled = false;
        c->OnDisable();
    }
    ::Sequences::StopAll(c);
    if (c->_awoken && c->IsAlive()) c->OnDestroy();
    // OnDestroy may have destroyed this component or its whole object, in which case the nested
    // call has already done the rest.
    if (!c->IsAlive()) return;
    ::Sequences::StopAll(c);
    c->MarkDestroyed();
    auto& list = go->_components;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
            // Ownership moves to the pending list, so the memory outlasts the callbacks still on
            // the stack. The erase keeps the order of the remaining components, and so the
            // transform at slot 0.
            _pendingComponents.push_back(std::move(list[i]));
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
    _anyDestroyed = true;
}

void Scene::FreeDestroyed() {
    if (!_anyDestroyed) return;
    _anyDestroyed = false;
    auto dead = [](Component* c) { return !c->IsAlive(); };
    // These lists hold raw pointers and must lose their dead entries before the components are
    // freed, or the test itself would read freed memory.
    for (auto* list : {&_updaters, &_lateUpdaters, &_fixedUpdaters, &_startQueue})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    _pendingComponents.clear();
    for (GameObject* o : _pendingObjects) {
        size_t i = o->_sceneIndex;
        if (i < _objects.size() && _objects[i].get() == o) {
            // The last object fills the gap, so removal shifts nothing: with five objects and slot
            // 1 dead, the object from slot 4 moves to slot 1, takes index 1, and the tail is
            // popped. The order of _objects therefore means nothing.
            if (i != _objects.size() - 1) {
                std::swap(_objects[i], _objects.back());
                _objects[i]->_sceneIndex = i;
            }
            _objects.pop_back();
        }
    }
    _pendingObjects.clear();
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        std::string_view top = path.substr(0, slash);
        // For "A/B/C" the top name is "A" and "B/C" is looked up below it. Several top objects may
        // share a name, so a failed lookup goes on to the next one.
        for (Transform* r : _roots)
            if (r->GetGameObject()->ActiveInHierarchy() && r->GetGameObject()->GetName() == top)
                if (Transform* t = r->Find(path.substr(slash + 1)))
                    if (t->GetGameObject()->ActiveInHierarchy()) return t->GetGameObject();
        return nullptr;
    }
    // Hierarchy order, active objects only.
    std::vector<GameObject*> order;
    for (Transform* r : _roots) CollectSubtree(r->GetGameObject(), order);
    for (GameObject* o : order)
        if (o->ActiveInHierarchy() && o->GetName() == path) return o;
    return nullptr;
}

GameObject* Scene::CloneTree(const GameObject& src, Transform* parent, std::vector<std::pair<Object*, Object*>>& map) {
    GameObject* copy = NewObject(src.GetName(), parent);
    copy->_activeSelf = src._activeSelf;
    copy->_layer = src._layer;
    Transform* st = src._transform;
    Transform* ct = copy->_transform;
    ct->_localPosition = st->_localPosition;
    ct->_localRotation = st->_localRotation;
    ct->_localScale = st->_localScale;
    map.emplace_back(const_cast<GameObject*>(&src), copy);
    map.emplace_back(st, ct);
    for (size_t i = 1; i < src._components.size(); ++i) {
        Component* c = src._components[i].get();
        if (!c->IsAlive()) continue;
        const TypeInfo& type = c->GetType();
        // The exact type must match: a class that only inherits its base's registration would
        // otherwise be copied as a plain base object. A component refused here gets no pair in the
        // map, so copied references to it still point at the original.
        if (!type.createComponent || !type.cppType || *type.cppType != typeid(*c)) {
            Log::Error("Cannot copy a component of an unregistered type on '" + src.GetName() + "'", &src);
            continue;
        }
        std::unique_ptr<Component> nc = type.createComponent();
        type.CopyAll(c, nc.get());
        nc->_enabled = c->_enabled;
        Component* added = copy->Attach(std::move(nc), type.phases);
        map.emplace_back(c, added);
    }
    for (Transform* child : st->_children) CloneTree(*child->GetGameObject(), ct, map);
    return copy;
}

GameObject* Scene::Instantiate(const GameObject& source, Transform* parent, bool worldPositionStays) {
    if (!source.IsAlive()) return nullptr;
    if (parent && !parent->IsAlive()) parent = nullptr;
    std::vector<std::pair<Object*, Object*>> map;
    // A count, so nested copies add up. It is lowered again before the first Activate, so an Awake
    // that instantiates something starts from the value this call found.
    ++_suspendActivation;
    GameObject* root = CloneTree(source, parent, map);
    if (worldPositionStays && parent) {
        Transform* st = source._transform;
        root->_transform->SetPosition(st->position());
        root->_transform->SetRotation(st->rotation());
    }
    std::unordered_map<Object*, Object*> lookup(map.begin(), map.end());
    RefRemap remap = [&lookup](Object* o) -> Object* {
        auto it = lookup.find(o);
        // A target outside the tree maps to itself, so a reference to a child of the source moves
        // to the copied child, while one to an object elsewhere stays as it was.
        return it == lookup.end() ? o : it->second;
    };
    for (auto& [from, to] : map) {
        if (auto* c = dynamic_cast<Component*>(to))
            if (c != static_cast<GameObject*>(c->GetGameObject())->GetTransform()) c->GetType().RemapAll(c, remap);
    }
    // Active-in-hierarchy flags of the copy, then set-up once the whole tree exists.
    bool parentActive = parent ? parent->GetGameObject()->ActiveInHierarchy() : true;
    std::vector<GameObject*> order;
    CollectSubtree(root, order);
    for (GameObject* o : order) {
        Transform* p = o->_transform->_parent;
        bool pa = (o == root) ? parentActive : p->GetGameObject()->_activeInHierarchy;
        // Replaces the provisional flag from NewObject, which looked only at the parent: a copy of
        // a switched-off object under an active parent was marked active until here.
        o->_activeInHierarchy = o->_activeSelf && pa;
    }
    --_suspendActivation;
    for (GameObject* o : order) {
        if (!o->IsAlive() || !o->_activeInHierarchy) continue;
        for (size_t i = 0; i < o->_components.size(); ++i) {
            if (!o->IsAlive() || !o->_activeInHierarchy) break;
            Activate(o->_components[i].get());
        }
    }
    // An Awake or OnEnable in the copy may have destroyed it, so callers must be ready for null.
    return root->IsAlive() ? root : nullptr;
}

int Scene::AddSystem(FramePhase phase, std::function<void()> fn) {
    int id = _nextSystemId++;
    // While hooks run, the list they walk must not move: a new hook waits beside it.
    (_runningSystems > 0 ? _addedSystems : _systems).push_back({id, phase, std::move(fn)});
    return id;
}

void Scene::RemoveSystem(int id) {
    // Both lists are searched because a hook added during a pass can be removed before it joins.
    // Marking rather than erasing also keeps a hook's function alive when it removes itself while
    // running.
    for (auto* list : {&_systems, &_addedSystems})
        for (System& s : *list)
            if (s.id == id) s.removed = true;  // dropped after the pass; skipped from now
}

void Scene::RunSystems(FramePhase phase) {
    ++_runningSystems;
    for (size_t i = 0; i < _systems.size(); ++i)
        if (_systems[i].phase == phase && !_systems[i].removed) _systems[i].fn();
    // A hook may start another pass; only the outermost one may compact the list, since the outer
    // loops still hold indexes into it.
    if (--_runningSystems > 0) return;
    _systems.erase(std::remove_if(_systems.begin(), _systems.end(), [](const System& s) { return s.removed; }),
                   _systems.end());
    for (System& s : _addedSystems)
        if (!s.removed) _systems.push_back(std::move(s));
    _addedSystems.clear();
}

void Scene::StepStarts() {
    // Components queued while this runs (a level built from a first-frame operation) get
    // their first frame in this same step, after those already queued.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i];
        // Cleared before the checks, so a component skipped below can be queued again by a later
        // Activate.
        c->_startQueued = false;
        if (!c->IsAlive() || c->_started) continue;
        if (!c->_enabled || !c->_gameObject->ActiveInHierarchy()) continue;  // queued again when enabled
        c->_started = true;
        c->Start();
    }
    _startQueue.clear();
}

namespace {
// Tested right before each call, because an earlier component in the same step may have destroyed,
// disabled or deactivated this one. A component created in mid-step is also held back here until
// its Start has run.
inline bool Runs(const Component* c) {
    return c->IsAlive() && c->HasStarted() && c->IsEnabled() && c->GetGameObject()->ActiveInHierarchy();
}
}  // namespace

void Scene::StepInput() {
    RunSystems(FramePhase::Input);
    _engine->RunInput();
}

void Scene::StepFixed() {
    for (size_t i = 0; i < _fixedUpdaters.size(); ++i)
        if (Runs(_fixedUpdaters[i])) _fixedUpdaters[i]->FixedUpdate();
    _engine->RunFixedStep();
    RunSystems(FramePhase::FixedStep);
}

void Scene::StepUpdate() {
    _engine->RunBeforeUpdate();
    RunSystems(FramePhase::BeforeUpdate);
    // Goes by index because an Update may create components, and Register then appends to this
    // list and can move its storage.
    for (size_t i = 0; i < _updaters.size(); ++i)
        if (Runs(_updaters[i])) _updaters[i]->Update();
}

void Scene::StepFrameWaits() { ::Sequences::ResumeFrameWaits(); }

void Scene::StepLate() {
    for (size_t i = 0; i < _lateUpdaters.size(); ++i)
        if (Runs(_lateUpdaters[i])) _lateUpdaters[i]->LateUpdate();
    // Drawing comes after the late updates, so it shows the positions they leave behind.
    RunSystems(FramePhase::Render);
}

void Scene::StepEndOfFrame() { ::Sequences::ResumeEndOfFrame(); }
