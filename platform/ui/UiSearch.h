#pragma once
// Searches of the current scene in hierarchy order (top objects in order, each object
// before its children, siblings in order), over active objects only.
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace UiSearch {
// Calls visit(GameObject&) for every active object; stops when it returns true.
template <class F>
bool ForEachActive(Transform* t, F& visit) {
    GameObject* go = t->GetGameObject();
    if (!go->ActiveInHierarchy()) return false;
    if (visit(*go)) return true;
    for (size_t i = 0; i < t->ChildCount(); ++i)
        if (ForEachActive(t->GetChild(i), visit)) return true;
    return false;
}

template <class F>
void ForEachActive(F visit) {
    Scene* s = Scene::Current();
    if (!s) return;
    const auto& roots = s->RootObjects();
    for (size_t i = 0; i < roots.size(); ++i)
        if (ForEachActive(roots[i], visit)) return;
}

// The first enabled component of type T on an active object.
template <class T>
T* FirstEnabled() {
    T* found = nullptr;
    ForEachActive([&found](GameObject& go) {
        for (auto& c : go.Components())
            if (auto* t = component_detail::As<T>(c.get()); t && t->IsAlive() && t->IsEnabled()) {
                found = t;
                return true;
            }
        return false;
    });
    return found;
}
}  // namespace UiSearch
