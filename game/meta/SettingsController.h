#pragma once
// The settings panel's component, and the store of the two persisted sound switches:
// "sound" (effects) and "music" (soundtrack). A switch is on exactly when its integer is 1;
// an absent key reads as 1. Every call goes to the persisted settings, nothing is cached.
// Includes only the platform layer, so that the kit's audio player can read the switches.
#include <string_view>

#include "platform/core/Component.h"

class SettingsController final : public Component {
    RS_COMPONENT(SettingsController)
public:
    // Whether the switch under option is on.
    static bool GetValue(std::string_view option);

private:
    friend class SettingsControllerTest;
    // Writes 1 for on, 0 for off.
    void SetValue(std::string_view option, bool value);
    // Flips the switch: anything but 1 (0, or a stray value) turns it on. Returns the new state.
    bool ToggleValue(std::string_view option);
};
