#include "EventSystem.h"

#include "Button.h"
#include "Canvas.h"
#include "CanvasGroup.h"
#include "Image.h"
#include "RectTransform.h"
#include "StandaloneInputModule.h"
#include "UiSearch.h"

#include "platform/core/Transform.h"
#include "platform/input/Input.h"

RS_REGISTER_COMPONENT(EventSystem, Component)

namespace {
struct Hit {
    Button* button = nullptr;
    bool interactable = false;
    int sorting = 0;
    int order = 0;
};

struct Context {
    const Canvas* canvas = nullptr;  // the root canvas above, none outside any canvas
    bool interactable = true;        // no canvas group above says otherwise
};

template <class T>
T* EnabledOn(GameObject& go, bool& disabledFound) {
    for (auto& c : go.Components())
        if (auto* t = component_detail::As<T>(c.get()); t && t->IsAlive()) {
            if (t->IsEnabled()) return t;
            disabledFound = true;
        }
    return nullptr;
}

// Later in hierarchy order is drawn above, within a sorting order.
void Collect(Transform* t, Context ctx, Vector2 p, int& order, Hit& best) {
    GameObject& go = *t->GetGameObject();
    if (!go.ActiveInHierarchy()) return;
    bool disabled = false;
    if (!ctx.canvas) {
        const Canvas* c = EnabledOn<Canvas>(go, disabled);
        if (disabled && !c) return;  // a switched-off canvas shows nothing and takes nothing
        ctx.canvas = c;
    }
    for (auto& c : go.Components())
        if (auto* g = component_detail::As<CanvasGroup>(c.get()); g && g->IsAlive() && g->IsEnabled()) {
            if (!g->blocksRaycasts) return;  // presses pass through the whole group
            if (!g->interactable) ctx.interactable = false;
        }
    if (ctx.canvas) {
        bool unused = false;
        if (Button* b = EnabledOn<Button>(go, unused)) {
            const Image* image = go.GetComponent<Image>();
            const RectTransform* rt = go.GetComponent<RectTransform>();
            int rank = order++;
            if ((!image || image->raycastTarget) && rt && rt->ContainsScreenPoint(p)) {
                int sorting = ctx.canvas->sortingOrder;
                if (!best.button || sorting > best.sorting || (sorting == best.sorting && rank > best.order))
                    best = {b, b->interactable && ctx.interactable, sorting, rank};
            }
        }
    }
    for (size_t i = 0; i < t->ChildCount(); ++i) Collect(t->GetChild(i), ctx, p, order, best);
}

// A locked button inside a panel that holds presses (a raycast-target button on an ancestor)
// keeps the press from the game: the panel stays modal while its own button is locked.
bool HeldByAncestor(const Button& locked) {
    for (Transform* t = locked.GetTransform()->GetParent(); t; t = t->GetParent()) {
        GameObject& go = *t->GetGameObject();
        bool unused = false;
        const Button* b = EnabledOn<Button>(go, unused);
        const Image* image = go.GetComponent<Image>();
        if (b && (!image || image->raycastTarget) && go.GetComponent<RectTransform>()) return true;
    }
    return false;
}

bool RoutePress(Vector2 p) {
    if (!EventSystem::Current() || !StandaloneInputModule::Current()) return false;
    Scene* scene = Scene::Current();
    if (!scene) return false;
    Canvas::LayoutAll();
    Hit best;
    int order = 0;
    const auto& roots = scene->RootObjects();
    for (size_t i = 0; i < roots.size(); ++i) Collect(roots[i], Context{}, p, order, best);
    if (!best.button) return false;
    if (!best.interactable) return HeldByAncestor(*best.button);
    best.button->Click();
    return true;
}

[[maybe_unused]] const bool rs_routerInstalled = (Input::SetPressRouter(&RoutePress), true);
}  // namespace

EventSystem* EventSystem::Current() { return UiSearch::FirstEnabled<EventSystem>(); }
