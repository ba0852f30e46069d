#include "BackKey.h"

#include "game/meta/PrivacyPanel.h"
#include "game/meta/SettingsController.h"
#include "platform/core/Core.h"

bool CloseTopPanel(Scene& scene) {
    if (PrivacyPanel* privacy = scene.FindObjectOfType<PrivacyPanel>()) {
        GameObject* panel = privacy->panel.Get();
        if (panel && panel->ActiveInHierarchy()) {
            privacy->OnClosePressed();
            return true;
        }
    }
    // The settings component sits on the panel's own object: found only while it shows.
    if (SettingsController* settings = scene.FindObjectOfType<SettingsController>()) {
        settings->OnClosePressed();
        return true;
    }
    return false;
}
