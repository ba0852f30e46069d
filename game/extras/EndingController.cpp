#include "EndingController.h"

#include "ExtrasSettings.h"
#include "PlayedLevel.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/TextLabel.h"

RS_REGISTER_COMPONENT(EndingController, Component)

void EndingController::Reflect(TypeBuilder<EndingController>& t) {
    t.Field("card", &EndingController::card)
        .Field("starsText", &EndingController::starsText)
        .Field("starsFormat", &EndingController::starsFormat);
    t.Operation("OnEndingPressed", &EndingController::OnEndingPressed);
}

void EndingController::OnEnable() {
    EventManager::SubscribeOnLevelStarted(Callback::Member(this, &EndingController::OnLevelStartedHandler));
}

void EndingController::OnDisable() {
    EventManager::UnsubscribeOnLevelStarted(Callback::Member(this, &EndingController::OnLevelStartedHandler));
}

// The progress has already moved on when the completion is heard; which level was played is
// taken at its start.
void EndingController::OnLevelStartedHandler() {
    const LevelManager* manager = Extras::Manager();
    _lastOfList = manager && Extras::CurrentLevelObject() && !manager->_levelNames.empty() &&
                  LevelManager::LevelNumber() == static_cast<int>(manager->_levelNames.size());
}

namespace {
std::string Format(std::string text, int total, int most) {
    auto put = [&text](std::string_view key, int value) {
        if (size_t at = text.find(key); at != std::string::npos) text.replace(at, key.size(), std::to_string(value));
    };
    put("{0}", total);
    put("{1}", most);
    return text;
}
}  // namespace

void EndingController::OnLevelRewarded() {
    if (!_lastOfList || Extras::EndingSeen()) return;
    _lastOfList = false;
    Extras::SetEndingSeen();
    const LevelManager* manager = Extras::Manager();
    if (TextLabel* label = starsText.Get(); label && manager) {
        const int count = static_cast<int>(manager->_levelNames.size());
        label->SetText(Format(starsFormat, Extras::TotalStars(manager->_levelNames), 3 * count));
    }
    if (GameStateManager* game = GameStateManager::Instance())
        if (GameObject* win = game->win.Get()) win->SetActive(false);
    if (GameObject* c = card.Get()) c->SetActive(true);
}

void EndingController::OnEndingPressed() {
    GameObject* c = card.Get();
    if (!c || !c->ActiveSelf()) return;
    c->SetActive(false);
    if (GameStateManager* game = GameStateManager::Instance()) game->RestartLevel();
}
