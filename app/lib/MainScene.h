#pragma once
// The game's scene, as authored in the assets. Shared by every program, so the path is
// said once.
#include <string_view>

inline constexpr std::string_view kMainScenePath = "Scenes/Main";

// Loads it into the current scene and sets it up; a missing or damaged scene is reported
// by the loader and leaves the scene empty.
void LoadMainScene();
