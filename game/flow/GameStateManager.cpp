/*
 * Turns start, restart, win and fail requests into coroutines that first switch the panels and
 * then await the level manager's sequences. Win and fail pass through the level manager's
 * TakeFinish before a coroutine starts, so whichever comes first decides the level. The static
 * finish entry reaches the component through _instance, which Awake sets. Unset panels are
 * skipped, and without a level manager no step on the level is run.
 */
#include "GameStateManager.h"

#include "LevelManager.h"
#include "kit/audio/ZestAudio.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/StandaloneInputModule.h"

#include <algorithm>

RS_REGISTER_COMPONENT(GameStateManager, Component)

void GameStateManager::Reflect(TypeBuilder<GameStateManager>& t) {
    t.Field("levelManager", &GameStateManager::levelManager)
        .Field("pregame", &GameStateManager::pregame)
        .Field("fail", &GameStateManager::fail)
        .Field("win", &GameStateManager::win)
        .Field("buildLevelInPregame", &GameStateManager::buildLevelInPregame)
        .Field("alwaysReturnToPregame", &GameStateManager::alwaysReturnToPregame)
        .Operation("StartLevel", &GameStateManager::StartLevel)
        .Operation("RestartLevel", &GameStateManager::RestartLevel)
        .Operation("CompleteLevel", &GameStateManager::CompleteLevel)
        .Operation("FailLevel", &GameStateManager::FailLevel);
}

int GameStateManager::FrameRateFor(RefreshRate rate) {
    // A display that reports nothing usable gets the common rate; any other is held to 1..1000
    // before the conversion, which would be undefined for a ratio past the int range.
    if (rate.numerator == 0 || rate.denominator == 0) return 60;
    // The division is done in double and the fraction is cut off at the end: 60000/1001 is about
    // 59.94 and gives 59.
    double fps = static_cast<double>(rate.numerator) / static_cast<double>(rate.denominator);
    return static_cast<int>(std::clamp(fps, 1.0, 1000.0));
}

void GameStateManager::Awake() {
    _instance = this;
    Application::SetTargetFrameRate(FrameRateFor(Application::DisplayRefreshRate()));
    Scene* scene = Scene::Current();
    // Interface input is added to this object only where the scene has none, so a scene that
    // brings its own keeps a single one.
    if (!scene->FindObjectOfType<EventSystem>()) GetGameObject()->AddComponent<EventSystem>();
    if (!scene->FindObjectOfType<StandaloneInputModule>()) GetGameObject()->AddComponent<StandaloneInputModule>();
    Show(pregame, true);
}

void GameStateManager::Start() { StartCoroutine(FirstFrame()); }

Sequence GameStateManager::FirstFrame() {
    if (buildLevelInPregame)
        if (LevelManager* lm = levelManager.Get()) co_await lm->BuildLevel();
}

void GameStateManager::Show(const Ref<GameObject>& panel, bool shown) {
    if (GameObject* p = panel.Get()) p->SetActive(shown);
}

void GameStateManager::PlayButtonSound() {
    if (ZestWorks::ZestAudio::lib) ZestWorks::ZestAudio::Play(ZestWorks::ZestAudio::lib->buttonPress);
}

void GameStateManager::StartLevel() { StartCoroutine(StartSequence()); }
void GameStateManager::RestartLevel() { StartCoroutine(RestartSequence()); }

// Static, so a caller needs no reference to this component. Before Awake has set the instance the
// request is dropped.
void GameStateManager::FinishLevel(bool isFailed) {
    GameStateManager* self = _instance.Get();
    if (!self) return;
    if (isFailed)
        self->FailLevel();
    else
        self->CompleteLevel();
}

void GameStateManager::CompleteLevel() {
    LevelManager* lm = levelManager.Get();
    // The finish is taken here and not inside the coroutine, so a fail that follows a win in the
    // same frame finds it gone and shows no second panel.
    if (!lm || !lm->TakeFinish()) return;
    StartCoroutine(CompleteSequence());
}

void GameStateManager::FailLevel() {
    LevelManager* lm = levelManager.Get();
    if (!lm || !lm->TakeFinish()) return;
    StartCoroutine(FailSequence());
}

Sequence GameStateManager::StartSequence() {
    Show(pregame, false);
    PlayButtonSound();
    // This also works when no level was built behind the pregame panel, since the level manager's
    // StartLevel builds one if none is live.
    if (LevelManager* lm = levelManager.Get()) co_await lm->StartLevel();
}

Sequence GameStateManager::CompleteSequence() {
    Show(win, true);
    if (LevelManager* lm = levelManager.Get()) co_await lm->CompleteLevel();
}

Sequence GameStateManager::FailSequence() {
    Show(fail, true);
    if (LevelManager* lm = levelManager.Get()) co_await lm->FailLevel();
}

// Which level comes back depends on the stored number: a win has already advanced it, a fail has
// left it alone.
Sequence GameStateManager::RestartSequence() {
    Show(fail, false);
    Show(win, false);
    PlayButtonSound();
    LevelManager* lm = levelManager.Get();
    if (!lm) co_return;
    // Awaited to its end, so the old level is gone before BuildLevel replaces the manager's
    // reference to it.
    co_await lm->DestroyLevel();
    if (alwaysReturnToPregame) {
        Show(pregame, true);
        if (buildLevelInPregame) co_await lm->BuildLevel();
        // The new level waits here, built or not, until StartLevel is called.
        co_return;
    }
    co_await lm->BuildLevel();
    co_await lm->StartLevel();
}
