#pragma once
// What the player aids ask of the game flow: the level in play, its stored solution, and
// whether one of the state machine's panels (pregame, win, fail) covers it.
#include <string>

class GameObject;
class LevelManager;
class LevelSolution;

namespace Extras {
LevelManager* Manager();
GameObject* CurrentLevelObject();
const LevelSolution* CurrentSolution();
// The name of the level in play ("" without one): its template's name, the copy keeps it.
std::string CurrentLevelName();
bool PanelShowing();
}  // namespace Extras
