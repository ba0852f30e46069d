#pragma once
// An interface button: a rectangle (its object's RectTransform) that calls its listeners
// when pressed. Listeners are persistent calls (authored: a target component and the name
// of one of its registered operations) and run-time callbacks.
//
// A press routed by the event dispatcher reaches the topmost button under the pointer
// that is active, enabled and a raycast target. If that button is interactable it is
// clicked and the press is taken from the game; if it is not (locked), nothing is clicked,
// no button below it gets the press, and the press reaches the game as any tap does, unless
// the locked button lies inside another button (a panel that holds presses): then the press
// is held and reaches nobody.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

struct PersistentCall {
    RS_STRUCT(PersistentCall)
    Ref<Component> target;
    std::string operation;  // a registered operation of target's type
    static void Reflect(TypeBuilder<PersistentCall>& t);
};

class Button final : public Component {
    RS_COMPONENT(Button)
public:
    bool interactable = true;
    std::vector<PersistentCall> onClick;
    static void Reflect(TypeBuilder<Button>& t);

    // interactable, and no CanvasGroup above (or on) the button says otherwise.
    bool IsInteractable() const;

    void AddListener(Callback callback);
    void RemoveListener(const Callback& callback);  // by identity: owner and operation
    void RemoveAllListeners();                      // run-time ones; persistent calls stay

    // Runs the persistent calls in order, then the run-time listeners, whether or not the
    // button is interactable (pressing checks that; a direct call is the caller's choice).
    void Click();

    // The first button, in hierarchy order over the scene, whose object is named name and
    // that is active, enabled and interactable; none if there is no such button.
    static Button* FindPressable(std::string_view name);

private:
    std::vector<Callback> _listeners;
};
