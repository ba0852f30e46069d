/*
 * Keeps each switch as an integer in the preferences, with on as the default.
 */
#include "SoundSettings.h"

#include "platform/prefs/Prefs.h"

namespace {
constexpr int kOn = 1;
constexpr int kOff = 0;
}  // namespace

namespace SoundSettings {
bool GetValue(std::string_view option) { return Prefs::GetInt(option, kOn) == kOn; }

void SetValue(std::string_view option, bool value) { Prefs::SetInt(option, value ? kOn : kOff); }

bool ToggleValue(std::string_view option) {
    // A stored 0 or 7 gives true and becomes 1; a stored 1 or an absent key gives false and
    // becomes 0.
    const bool newState = Prefs::GetInt(option, kOn) != kOn;
    Prefs::SetInt(option, newState ? kOn : kOff);
    return newState;
}
}  // namespace SoundSettings
