#include "SettingsController.h"

#include "platform/prefs/Prefs.h"

RS_REGISTER_COMPONENT(SettingsController, Component)

namespace {
constexpr int kOn = 1;
constexpr int kOff = 0;
}  // namespace

bool SettingsController::GetValue(std::string_view option) { return Prefs::GetInt(option, kOn) == kOn; }

void SettingsController::SetValue(std::string_view option, bool value) { Prefs::SetInt(option, value ? kOn : kOff); }

bool SettingsController::ToggleValue(std::string_view option) {
    const bool newState = Prefs::GetInt(option, kOn) != kOn;
    Prefs::SetInt(option, newState ? kOn : kOff);
    return newState;
}
