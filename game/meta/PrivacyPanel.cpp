#include "PrivacyPanel.h"

#include "kit/audio/ZestAudio.h"
#include "platform/analytics/Analytics.h"

RS_REGISTER_COMPONENT(PrivacyPanel, Component)

using ZestWorks::ZestAudio;

void PrivacyPanel::Reflect(TypeBuilder<PrivacyPanel>& t) {
    t.Field("panel", &PrivacyPanel::panel);
    t.Operation("OnClosePressed", &PrivacyPanel::OnClosePressed);
}

void PrivacyPanel::Awake() {
    _handler = this;
    // Through a checked reference: a handler outliving its panel does nothing.
    Analytics::SetPrivacyHandler([self = Ref<PrivacyPanel>(this)] {
        if (PrivacyPanel* p = self.Get()) p->Show();
    });
}

void PrivacyPanel::OnDestroy() {
    // Only our own handler: a newer panel may have installed its own since.
    if (_handler.Get() == this) {
        Analytics::SetPrivacyHandler({});
        _handler = Ref<PrivacyPanel>();
    }
}

void PrivacyPanel::Show() {
    if (GameObject* p = panel.Get()) p->SetActive(true);
}

void PrivacyPanel::OnClosePressed() {
    if (ZestAudio::lib) ZestAudio::Play(ZestAudio::lib->buttonPress);
    if (GameObject* p = panel.Get()) p->SetActive(false);
}
