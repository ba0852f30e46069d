/*
 * Keeps the player's progress in the preferences and turns the stored level number into a live
 * copy of a level template. Awake fits the stored number to the current level list; after that the
 * sequences build, start, finish and destroy one level at a time, raising the matching hub event
 * at each stage. _currentLevel and _finishAvailable are the shared state: a build sets both, and
 * the finish is used up by the first win or fail or closed by destruction. Completing a level
 * advances the stored numbers, so the next build picks up the new level by itself.
 */
#include "LevelManager.h"

#include "EventManager.h"
#include "kit/tween/ZestTween.h"
#include "platform/analytics/Analytics.h"
#include "platform/assets/Resources.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/TextLabel.h"

#include <climits>
#include <string>
#include <utility>

RS_REGISTER_COMPONENT(LevelManager, Component)

void LevelManager::Reflect(TypeBuilder<LevelManager>& t) {
    t.Field("levelText", &LevelManager::levelText)
        .Field("_levelNames", &LevelManager::_levelNames)
        .Field("_loopLevelNumber", &LevelManager::_loopLevelNumber)
        .Field("_isTestMode", &LevelManager::_isTestMode);
}

int LevelManager::LevelNumber() { return Prefs::GetInt(_levelNumberKey, 1); }
void LevelManager::SetLevelNumber(int value) { Prefs::SetInt(_levelNumberKey, value); }
int LevelManager::InfiniteLevelNumber() { return Prefs::GetInt(_infiniteLevelNumberKey, 1); }
void LevelManager::SetInfiniteLevelNumber(int value) { Prefs::SetInt(_infiniteLevelNumberKey, value); }
// The default of -1 means that no earlier run has recorded a count, and HandleLevelIndex then
// makes no comparison.
int LevelManager::_lastLevelCount() const { return Prefs::GetInt(_lastLevelCountKey, -1); }
void LevelManager::_setLastLevelCount(int value) { Prefs::SetInt(_lastLevelCountKey, value); }

void LevelManager::Awake() {
    // The label's designed text is the format for the level number. It has to be read before
    // RefreshLevelText overwrites it.
    if (TextLabel* label = levelText.Get()) _levelTextFormat = label->GetText();
    HandleLevelIndex();
    RefreshLevelText(false);
    if (Scene* scene = Scene::Current()) {
        if (LevelController* found = scene->FindObjectOfType<LevelController>()) {
            // A level left in the scene becomes the template for test mode. It is switched off in
            // either mode, so it never plays beside the built copy.
            _testLevelPrefab = found;
            found->GetGameObject()->SetActive(false);
        }
    }
}

namespace {
// The progress counters never wrap: at the largest int they stay there, said once per run.
int NextCount(int value, const char* key, const Object* context) {
    if (value < INT_MAX) return value + 1;
    static bool told = false;
    if (!told) {
        told = true;
        Log::Warning(Format("The setting \"{0}\" is at its largest value and stays there.", key), context);
    }
    return INT_MAX;
}
}  // namespace

void LevelManager::HandleLevelIndex() {
    int count = static_cast<int>(_levelNames.size());
    int last = _lastLevelCount();
    if (last < -1) last = -1;  // a damaged count: nothing known about the last run
    if (last != -1 && last != count) {
        if (last < count) {
            // Levels were added. With 10 before and 12 now, a player whose level_inf is 11 or more
            // has finished the old list and goes to level 11, the first new one; a player at 7
            // keeps their place.
            if (InfiniteLevelNumber() > last) SetLevelNumber(last + 1);
        } else if (LevelNumber() > count) {
            // Levels were removed: with 6 left, a stored 8 becomes 6.
            SetLevelNumber(count);
        }
    }
    // A stored number outside the list would build nothing on every start: bring it back in.
    int level = LevelNumber();
    if (count > 0 && (level < 1 || level > count)) {
        // With 6 levels, a stored 0 becomes 1, and a stored 9 becomes the loop number, or 6 when
        // the loop number itself lies outside the list.
        int mended = level < 1 ? 1 : (_loopLevelNumber >= 1 && _loopLevelNumber <= count ? _loopLevelNumber : count);
        Log::Warning("The stored level " + std::to_string(level) + " lies outside the " + std::to_string(count) +
                         " levels; level " + std::to_string(mended) + " is played.",
                     this);
        SetLevelNumber(mended);
    }
    _setLastLevelCount(count);
}

void LevelManager::RefreshLevelText(bool isTest) {
    TextLabel* label = levelText.Get();
    if (!label) return;
    if (isTest) {
        label->color = Color(1, 0, 0, 1);
        LevelController* live = _currentLevel.Get();
        label->SetText("Test: " + (live ? live->GetGameObjectName() : std::string()));
    } else {
        label->color = Color(1, 1, 1, 1);
        // The player sees level_inf, which goes on rising after the list has been played through
        // and the stored level has gone back to the loop number.
        label->SetText(Format(_levelTextFormat, InfiniteLevelNumber()));
    }
}

LevelController* LevelManager::GetLevelPrefab() {
    // Test mode ignores the stored number and gives null when the scene held no level at Awake.
    if (_isTestMode) return _testLevelPrefab.Get();
    int n = LevelNumber();
    // A number below 1 (an empty list, a loop number below 1) is as undefined as one past it.
    if (n > static_cast<int>(_levelNames.size()) || n < 1) {
        Log::Error(Format("Prefab name for Level \"{0}\" is not defined.", n), this);
        return nullptr;
    }
    // Level numbers count from 1 and the list from 0, so level 1 loads the first name under
    // "Levels/".
    return Resources::Load<LevelController>(Format(_levelPathFormat, _levelNames[static_cast<size_t>(n - 1)]));
}

// Without a template nothing is built and no event is raised, but the sequence still takes its one
// frame.
Sequence LevelManager::BuildLevel() {
    if (LevelController* prefab = GetLevelPrefab()) {
        Transform* src = prefab->GetTransform();
        Vector3 position = src->position();
        Quaternion rotation = src->rotation();
        GameObject* copy = Scene::Current()->Instantiate(*prefab->GetGameObject());
        if (copy) {
            copy->GetTransform()->SetPosition(position);
            copy->GetTransform()->SetRotation(rotation);
            // RefreshLevelText reads this name for the test label, so it is set before that call.
            if (_isTestMode) copy->SetName(prefab->GetGameObjectName());
            _currentLevel = copy->GetComponent<LevelController>();
            _finishAvailable = true;
            // The scene's own template was switched off in Awake, so the copy is switched on
            // explicitly, after its pose and the manager's state are set. Subscribers to the built
            // event can therefore already read CurrentLevel.
            copy->SetActive(true);
            RefreshLevelText(_isTestMode);
            EventManager::RaiseOnLevelBuilt();
        }
    }
    co_await Wait::NextFrame();
}

Sequence LevelManager::StartLevel() {
    // A level built during the pregame is used as it stands; otherwise building it takes one more
    // frame before the start.
    if (!_currentLevel) co_await BuildLevel();
    Analytics::LevelStarted(InfiniteLevelNumber());
    co_await Wait::NextFrame();
    EventManager::RaiseOnLevelStarted();
}

void LevelManager::ReportFailed(int level) { Analytics::LevelFailed(level); }
void LevelManager::ReportCompleted(int level) { Analytics::LevelCompleted(level); }

Sequence LevelManager::FailLevel() {
    int eventLevel = InfiniteLevelNumber();
    Zestworks::ZestTween::DelayedCall(0.75f, Callback::Bind(this, &LevelManager::ReportFailed, eventLevel), false);
    co_await Wait::NextFrame();
    EventManager::RaiseOnLevelFailed();
}

Sequence LevelManager::CompleteLevel() {
    // The number is read before the counters advance, because the delayed report must name the
    // level just completed and not the next one.
    int eventLevel = InfiniteLevelNumber();
    Zestworks::ZestTween::DelayedCall(0.75f, Callback::Bind(this, &LevelManager::ReportCompleted, eventLevel), false);
    int level = LevelNumber();
    // With 10 levels, level 9 leads to 10, and level 10 leads to the loop number.
    int next = level >= static_cast<int>(_levelNames.size()) ? _loopLevelNumber : level + 1;
    // Both counters in one write, so a crash never keeps one advance without the other.
    const std::pair<std::string_view, int> progress[] = {
        {_infiniteLevelNumberKey, NextCount(InfiniteLevelNumber(), _infiniteLevelNumberKey, this)},
                                                         {_levelNumberKey, next}};
    // Saved before the wait, so leaving the game in that frame loses nothing and subscribers to
    // the completed event read the advanced numbers.
    Prefs::SetInts(progress);
    co_await Wait::NextFrame();
    EventManager::RaiseOnLevelCompleted();
}

Sequence LevelManager::DestroyLevel() {
    if (LevelController* live = _currentLevel.Get()) {
        GameObject* go = live->GetGameObject();
        // The level is switched off first, so it is already inactive when the tweens are refreshed
        // and when subscribers hear of its destruction.
        go->SetActive(false);
        if (Zestworks::ZestTween* tween = Zestworks::ZestTween::instance.Get()) tween->Refresh();
        Scene::Current()->Destroy(go);
        // A win or fail that arrives late for this level is now refused by TakeFinish.
        _finishAvailable = false;
        EventManager::RaiseOnLevelDestroyed();
    } else {
        Log::Warning("There is no level to destroy.", this);
    }
    co_await Wait::NextFrame();
}

bool LevelManager::TakeFinish() {
    if (!_currentLevel || !_finishAvailable) return false;
    // Cleared in the same call that tests it. Only the next BuildLevel opens it again.
    _finishAvailable = false;
    return true;
}
