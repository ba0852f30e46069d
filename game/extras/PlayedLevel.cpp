#include "PlayedLevel.h"

#include "game/flow/GameStateManager.h"
#include "game/flow/LevelManager.h"
#include "game/levels/LevelSolution.h"
#include "platform/core/GameObject.h"

namespace Extras {
LevelManager* Manager() {
    GameStateManager* game = GameStateManager::Instance();
    return game ? game->levelManager.Get() : nullptr;
}

GameObject* CurrentLevelObject() {
    LevelManager* manager = Manager();
    LevelController* level = manager ? manager->CurrentLevel() : nullptr;
    return level ? level->GetGameObject() : nullptr;
}

const LevelSolution* CurrentSolution() {
    GameObject* level = CurrentLevelObject();
    return level ? level->GetComponent<LevelSolution>() : nullptr;
}

std::string CurrentLevelName() {
    GameObject* level = CurrentLevelObject();
    return level ? level->GetName() : std::string();
}

bool PanelShowing() {
    GameStateManager* game = GameStateManager::Instance();
    if (!game) return true;
    for (const Ref<GameObject>* panel : {&game->pregame, &game->win, &game->fail})
        if (GameObject* o = panel->Get(); o && o->ActiveSelf()) return true;
    return false;
}
}  // namespace Extras
