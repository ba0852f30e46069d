#include "HintController.h"

#include "PlayedLevel.h"
#include "ExtrasSettings.h"
#include "game/flow/EventManager.h"
#include "game/levels/LevelSolution.h"
#include "game/meta/CurrencyManager.h"
#include "game/puzzle/Turner.h"
#include "kit/guide/ZestGuide.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TraceHooks.h"
#include "platform/ui/TextLabel.h"

RS_REGISTER_COMPONENT(HintController, Component)

void HintController::Reflect(TypeBuilder<HintController>& t) {
    t.Field("hintButton", &HintController::hintButton)
        .Field("message", &HintController::message)
        .Field("hintCost", &HintController::hintCost)
        .Field("freeHints", &HintController::freeHints)
        .Field("tutorialLevelName", &HintController::tutorialLevelName)
        .Field("noWinText", &HintController::noWinText)
        .Field("notEnoughText", &HintController::notEnoughText);
    t.Operation("OnHintPressed", &HintController::OnHintPressed);
}

void HintController::OnEnable() {
    EventManager::SubscribeOnLevelStarted(Callback::Member(this, &HintController::OnLevelStartedHandler));
    EventManager::SubscribeOnLevelCompleted(Callback::Member(this, &HintController::OnLevelEndedHandler));
    EventManager::SubscribeOnLevelFailed(Callback::Member(this, &HintController::OnLevelEndedHandler));
    EventManager::SubscribeOnLevelDestroyed(Callback::Member(this, &HintController::OnLevelEndedHandler));
}

void HintController::OnDisable() {
    EventManager::UnsubscribeOnLevelStarted(Callback::Member(this, &HintController::OnLevelStartedHandler));
    EventManager::UnsubscribeOnLevelCompleted(Callback::Member(this, &HintController::OnLevelEndedHandler));
    EventManager::UnsubscribeOnLevelFailed(Callback::Member(this, &HintController::OnLevelEndedHandler));
    EventManager::UnsubscribeOnLevelDestroyed(Callback::Member(this, &HintController::OnLevelEndedHandler));
}

void HintController::OnLevelStartedHandler() {
    GameObject* level = Extras::CurrentLevelObject();
    _reader.reset();
    if (level) _reader.emplace(*level);
    _playing = level != nullptr;
    _inTutorial = level && level->GetName() == tutorialLevelName;
    _hinted = nullptr;
    ShowMessage("");
}

void HintController::OnLevelEndedHandler() {
    _playing = false;
    if (GameObject* level = Extras::CurrentLevelObject(); !level) _reader.reset();
}

void HintController::Update() {
    GameObject* button = hintButton.Get();
    if (!button) return;
    const bool shown = _playing && !_inTutorial && !Zestworks::ZestGuide::IsStepShowing() && !Extras::PanelShowing();
    if (button->ActiveSelf() != shown) button->SetActive(shown);
}

bool HintController::AnyTurnerMoving() const {
    if (!_reader) return false;
    for (size_t i = 0, n = _reader->TurnerNames().size(); i < n; ++i)
        if (Turner* t = _reader->GetTurner(static_cast<int>(i)); t && t->IsMoving()) return true;
    return false;
}

// The hand stays until the player taps a turner (the hinted one or another: the hint then
// no longer fits the state) or the level is over.
bool HintController::HintTaken() {
    if (!_playing || !_hinted || AnyTurnerMoving()) {
        _hinted = nullptr;
        return true;
    }
    return false;
}

bool HintController::Paid() {
    const int used = Extras::HintsUsed();
    // With the currency display off there is nothing to pay with: hints are free.
    const bool free = used < freeHints || !CurrencyManager::instance;
    if (!free && !CurrencyManager::TrySpend(hintCost, CurrencyType::MainCurrency, false)) return false;
    Extras::SetHintsUsed(used + 1);
    return true;
}

void HintController::ShowMessage(const std::string& text) {
    TextLabel* label = message.Get();
    if (!label) return;
    label->SetText(text);
    label->GetGameObject()->SetActive(!text.empty());
}

void HintController::OnHintPressed() {
    // A swing in progress has no state to read yet; the press is ignored.
    if (!_playing || _inTutorial || !_reader || Zestworks::ZestGuide::IsStepShowing() || AnyTurnerMoving()) return;
    // Every root solved: the win is on its way, there is nothing left to point at.
    if (_reader->LiveTurners().empty()) return;
    const LevelSolution* solution = Extras::CurrentSolution();
    if (!solution) {
        Log::Warning("HintController: the level \"" + Extras::CurrentLevelName() + "\" stores no solution to hint from.");
        return;
    }
    const std::string& tap = solution->NextTap(_reader->Read());
    if (tap.empty()) {
        ShowMessage(noWinText);
        return;
    }
    Turner* turner = nullptr;
    const auto& names = _reader->TurnerNames();
    for (size_t i = 0; i < names.size() && !turner; ++i)
        if (names[i] == tap) turner = _reader->GetTurner(static_cast<int>(i));
    if (!turner) {
        Log::Error("HintController: the level \"" + Extras::CurrentLevelName() + "\" has no turner \"" + tap +
                   "\" in play for its stored next tap.");
        return;
    }
    if (!Paid()) {
        ShowMessage(notEnoughText);
        return;
    }
    ShowMessage("");
    _hinted = turner;
    Zestworks::ZestGuide::ClickThis(turner->GetTransform(), true, Condition::Member(this, &HintController::HintTaken),
                                    Callback());
    TraceHooks::Hint(*turner->GetGameObject());
}
