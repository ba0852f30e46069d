#include "MainScene.h"

#include "game/flow/EventManager.h"
#include "game/flow/LevelManager.h"
#include "game/puzzle/AuthoringChecks.h"
#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"

#include <memory>
#include <set>
#include <string>

namespace {
// Each built level is looked over once a run for the mistakes that would leave it unplayable
// without a word; the level plays as authored either way.
void WatchBuiltLevels() {
    Scene* scene = Scene::Current();
    LevelManager* levels = scene ? scene->FindObjectOfType<LevelManager>() : nullptr;
    if (!levels) return;
    auto checked = std::make_shared<std::set<std::string>>();
    EventManager::SubscribeOnLevelBuilt(Callback::Lambda(levels, [levels, checked] {
        const LevelController* live = levels->CurrentLevel();
        if (!live) return;
        const GameObject& level = *live->GetGameObject();
        if (checked->insert(level.GetName()).second) AuthoringChecks::Report(level);
    }));
}
}  // namespace

void LoadMainScene() {
    Resources::LoadScene(kMainScenePath);
    WatchBuiltLevels();
}
