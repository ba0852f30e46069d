#include "LevelRewards.h"

#include "EndingController.h"
#include "ExtrasSettings.h"
#include "PlayedLevel.h"
#include "game/flow/EventManager.h"
#include "game/levels/LevelSolution.h"
#include "game/meta/CurrencyManager.h"
#include "game/puzzle/LifeSystem.h"
#include "game/puzzle/Turner.h"
#include "platform/core/GameObject.h"
#include "platform/ui/TextLabel.h"

RS_REGISTER_COMPONENT(LevelRewards, Component)

void LevelRewards::Reflect(TypeBuilder<LevelRewards>& t) {
    t.Field("starsText", &LevelRewards::starsText)
        .Field("ending", &LevelRewards::ending)
        .Field("winCoins", &LevelRewards::winCoins)
        .Field("noLossCoins", &LevelRewards::noLossCoins)
        .Field("skippedText", &LevelRewards::skippedText);
}

void LevelRewards::OnEnable() {
    EventManager::SubscribeOnLevelStarted(Callback::Member(this, &LevelRewards::OnLevelStartedHandler));
    EventManager::SubscribeOnLevelCompleted(Callback::Member(this, &LevelRewards::OnLevelCompletedHandler));
    EventManager::SubscribeOnLevelFailed(Callback::Member(this, &LevelRewards::OnLevelFailedHandler));
}

void LevelRewards::OnDisable() {
    EventManager::UnsubscribeOnLevelStarted(Callback::Member(this, &LevelRewards::OnLevelStartedHandler));
    EventManager::UnsubscribeOnLevelCompleted(Callback::Member(this, &LevelRewards::OnLevelCompletedHandler));
    EventManager::UnsubscribeOnLevelFailed(Callback::Member(this, &LevelRewards::OnLevelFailedHandler));
}

int LevelRewards::StarsFor(bool lifeLost, int taps, int minTaps) {
    if (lifeLost) return 1;
    return minTaps > 0 && taps <= minTaps ? 3 : 2;
}

std::string LevelRewards::StarsLine(int stars) {
    std::string line;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) line += ' ';
        line += i < stars ? "\u2605" : "\u2606";
    }
    return line;
}

int LevelRewards::Lives() const {
    const LifeSystem* lives = LifeSystem::instance.Get();
    return lives ? lives->LifeCount() : 0;
}

void LevelRewards::OnLevelStartedHandler() {
    GameObject* level = Extras::CurrentLevelObject();
    _reader.reset();
    if (level) _reader.emplace(*level);
    _wasMoving.assign(_reader ? _reader->TurnerNames().size() : 0, 0);
    _allResting = false;
    const LevelSolution* solution = Extras::CurrentSolution();
    _minTaps = solution ? solution->minTaps : -1;
    _levelName = Extras::CurrentLevelName();
    _startLives = Lives();
    _taps = 0;
    _skipped = false;
    _playing = level != nullptr;
}

void LevelRewards::Update() {
    if (!_playing || !_reader) return;
    // At rest the level costs nothing per frame: no turner can have started since.
    if (_allResting && Turner::StartsSoFar() == _startsSeen) return;
    const uint64_t starts = Turner::StartsSoFar();
    bool anyMoving = false;
    for (size_t i = 0; i < _wasMoving.size(); ++i) {
        const Turner* t = _reader->GetTurner(static_cast<int>(i));
        const bool moving = t && t->IsMoving();
        if (moving && !_wasMoving[i]) ++_taps;
        _wasMoving[i] = moving;
        anyMoving |= moving;
    }
    _allResting = !anyMoving;
    _startsSeen = starts;
}

void LevelRewards::OnLevelFailedHandler() { _playing = false; }

void LevelRewards::OnLevelCompletedHandler() {
    _playing = false;
    TextLabel* line = starsText.Get();
    if (_skipped) {
        _lastStars = 0;
        if (line) line->SetText(skippedText);
    } else {
        // A crash lowers the count only when its pulse peaks; a win comes long after that.
        const bool lifeLost = Lives() < _startLives;
        _lastStars = StarsFor(lifeLost, _taps, _minTaps);
        if (!_levelName.empty()) Extras::KeepBestStars(_levelName, _lastStars);
        if (line) line->SetText(StarsLine(_lastStars));
        if (CurrencyManager::instance) {
            CurrencyManager::Add(winCoins + (lifeLost ? 0 : noLossCoins), CurrencyType::MainCurrency, false);
            if (_lastStars == 3) CurrencyManager::Add(1, CurrencyType::SideCurrency, false);
        }
    }
    _skipped = false;
    if (EndingController* e = ending.Get()) e->OnLevelRewarded();
}
