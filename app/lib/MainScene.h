#pragma once
// The game's scene: the authored one when the assets hold it, else the small built-in
// demonstration. Shared by every program, so the path is said once.
#include <string_view>

inline constexpr std::string_view kMainScenePath = "Scenes/Main";

// Loads (or builds) it into the current scene and sets it up.
void LoadMainScene();
