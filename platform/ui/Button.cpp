/*
 * Decides whether a button may be pressed and runs what a press triggers. Clicking looks up each
 * authored call by operation name at that moment, and one that cannot be resolved is skipped
 * without stopping the rest. The search by name applies the full interactability check but does
 * not click what it finds.
 */
#include "Button.h"

#include "CanvasGroup.h"
#include "UiSearch.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

#include <algorithm>

RS_REGISTER_STRUCT(PersistentCall)
RS_REGISTER_COMPONENT(Button, Component)

void PersistentCall::Reflect(TypeBuilder<PersistentCall>& t) {
    t.Field("target", &PersistentCall::target).Field("operation", &PersistentCall::operation);
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}

bool Button::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the button's own object. One enabled group with interactable off locks
    // the button, whatever the other groups say.
    for (Transform* t = GetTransform(); t; t = t->GetParent())
        for (auto& c : t->GetGameObject()->Components())
            if (auto* g = component_detail::As<CanvasGroup>(c.get()); g && g->IsAlive() && g->IsEnabled() && !g->interactable)
                return false;
    return true;
}

void Button::AddListener(Callback callback) { _listeners.push_back(std::move(callback)); }

void Button::RemoveListener(const Callback& callback) {
    // Erases the first match only: a callback added twice stays registered once.
    auto it = std::find(_listeners.begin(), _listeners.end(), callback);
    if (it != _listeners.end()) _listeners.erase(it);
}

void Button::RemoveAllListeners() { _listeners.clear(); }

void Button::Click() {
    // By index, on copies: a listener may add or remove listeners, or destroy the button.
    for (size_t i = 0; i < onClick.size(); ++i) {
        PersistentCall call = onClick[i];
        Component* target = call.target.Get();
        // An empty or destroyed target is passed over silently; a name its type lacks is logged.
        if (!target || call.operation.empty()) continue;
        const OperationInfo* op = target->GetType().FindOperation(call.operation);
        if (!op) {
            Log::Error("Button '" + GetGameObjectName() + "': " + target->GetType().name + " has no operation '" +
                           call.operation + "'",
                       this);
            continue;
        }
        op->invoke(*target);
    }
    // The size is read afresh each turn, so a listener added during the click runs in it.
    for (size_t i = 0; i < _listeners.size(); ++i) {
        Callback listener = _listeners[i];
        listener();
    }
}

Button* Button::FindPressable(std::string_view name) {
    Button* found = nullptr;
    UiSearch::ForEachActive([&](GameObject& go) {
        if (go.GetName() != name) return false;
        for (auto& c : go.Components())
            if (auto* b = component_detail::As<Button>(c.get()); b && b->IsAlive() && b->IsEnabled() && b->IsInteractable()) {
                found = b;
                return true;
            }
        // The search goes on, so a locked button does not hide a later one of the same name.
        return false;
    });
    return found;
}
