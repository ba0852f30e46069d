#pragma once
// The privacy view of the analytics stand-in: a panel saying what the game records. At its
// set-up the component becomes the analytics SDK's privacy handler, which shows `panel`;
// its close button hides it again. Sits on an active object, since an inactive one is never
// set up; the panel it shows is a child authored hidden.
#include "platform/core/Component.h"

class PrivacyPanel final : public Component {
    RS_COMPONENT(PrivacyPanel)
public:
    Ref<GameObject> panel;
    static void Reflect(TypeBuilder<PrivacyPanel>& t);

    void Awake() override;
    void OnDestroy() override;

    void Show();
    // Bound to the panel's close button: the click, then the panel hides.
    void OnClosePressed();

private:
    static inline Ref<PrivacyPanel> _handler;  // the component whose Show is installed
};
