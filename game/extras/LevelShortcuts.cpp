#include "LevelShortcuts.h"

#include "LevelRewards.h"
#include "PlayedLevel.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameStateManager.h"
#include "game/meta/CurrencyManager.h"
#include "platform/core/GameObject.h"

RS_REGISTER_COMPONENT(LevelShortcuts, Component)

void LevelShortcuts::Reflect(TypeBuilder<LevelShortcuts>& t) {
    t.Field("skipButton", &LevelShortcuts::skipButton)
        .Field("rewards", &LevelShortcuts::rewards)
        .Field("skipCost", &LevelShortcuts::skipCost)
        .Field("tutorialLevelName", &LevelShortcuts::tutorialLevelName);
    t.Operation("OnRestartPressed", &LevelShortcuts::OnRestartPressed)
        .Operation("OnSkipPressed", &LevelShortcuts::OnSkipPressed);
}

void LevelShortcuts::OnEnable() {
    EventManager::SubscribeOnLevelStarted(Callback::Member(this, &LevelShortcuts::OnLevelStartedHandler));
    EventManager::SubscribeOnLevelCompleted(Callback::Member(this, &LevelShortcuts::OnLevelEndedHandler));
    EventManager::SubscribeOnLevelFailed(Callback::Member(this, &LevelShortcuts::OnLevelEndedHandler));
}

void LevelShortcuts::OnDisable() {
    EventManager::UnsubscribeOnLevelStarted(Callback::Member(this, &LevelShortcuts::OnLevelStartedHandler));
    EventManager::UnsubscribeOnLevelCompleted(Callback::Member(this, &LevelShortcuts::OnLevelEndedHandler));
    EventManager::UnsubscribeOnLevelFailed(Callback::Member(this, &LevelShortcuts::OnLevelEndedHandler));
}

void LevelShortcuts::OnLevelStartedHandler() {
    GameObject* level = Extras::CurrentLevelObject();
    _pressed = false;
    _playing = level != nullptr;
    _inTutorial = level && level->GetName() == tutorialLevelName;
}

void LevelShortcuts::OnLevelEndedHandler() { _playing = false; }

void LevelShortcuts::Update() {
    GameObject* skip = skipButton.Get();
    if (!skip) return;
    const bool shown = !_inTutorial;
    if (skip->ActiveSelf() != shown) skip->SetActive(shown);
}

bool LevelShortcuts::TakesPresses() const {
    return !_pressed && _playing && GameStateManager::Instance() && !Extras::PanelShowing();
}

void LevelShortcuts::OnRestartPressed() {
    if (!TakesPresses()) return;
    _pressed = true;
    GameStateManager::Instance()->RestartLevel();
}

void LevelShortcuts::OnSkipPressed() {
    if (!TakesPresses() || _inTutorial) return;
    // With the currency display off there is nothing to pay with: skipping is free.
    if (CurrencyManager::instance && !CurrencyManager::TrySpend(skipCost, CurrencyType::SideCurrency, false)) return;
    _pressed = true;
    if (LevelRewards* r = rewards.Get()) r->MarkSkipped();
    GameStateManager::FinishLevel(false);
}
