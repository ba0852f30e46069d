#pragma once
// The store of the two persisted sound switches: "sound" (effects) and "music"
// (soundtrack). A switch is on exactly when its integer is 1; an absent key reads as 1.
// Every call goes to the persisted settings, nothing is cached. It sits apart from the
// settings panel, with nothing above the platform, so that the kit's audio player can
// read the switches without depending on the game.
#include <string_view>

namespace SoundSettings {
inline constexpr std::string_view kSound = "sound";
inline constexpr std::string_view kMusic = "music";

// Whether the switch under option is on.
bool GetValue(std::string_view option);
// Writes 1 for on, 0 for off.
void SetValue(std::string_view option, bool value);
// Flips the switch: anything but 1 (0, or a stray value) turns it on. Returns the new state.
bool ToggleValue(std::string_view option);
}  // namespace SoundSettings
