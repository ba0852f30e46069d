#pragma once
// Conducts the game: frame rate and interface input at set-up, the pregame panel with the
// first level built behind it, start, win or fail, and restart with the next or the same
// level. Every step on the level is one of the level manager's sequences, run to its end.
#include "platform/core/Component.h"
#include "platform/core/Time.h"

class LevelManager;

class GameStateManager final : public Component {
    RS_COMPONENT(GameStateManager)
public:
    Ref<LevelManager> levelManager;
    Ref<GameObject> pregame;
    Ref<GameObject> fail;
    Ref<GameObject> win;
    bool buildLevelInPregame = true;
    bool alwaysReturnToPregame = false;
    static void Reflect(TypeBuilder<GameStateManager>& t);

    static GameStateManager* Instance() { return _instance.Get(); }
    // The target frame rate for a display refresh ratio: truncated; a zero denominator gives 60.
    static int FrameRateFor(RefreshRate rate);

    void Awake() override;
    void Start() override;

    void StartLevel();
    void RestartLevel();
    // A second request for the same level, or one while no level is live, is ignored.
    static void FinishLevel(bool isFailed);
    void CompleteLevel();
    void FailLevel();

private:
    Sequence FirstFrame();
    Sequence StartSequence();
    Sequence CompleteSequence();
    Sequence FailSequence();
    Sequence RestartSequence();
    static void Show(const Ref<GameObject>& panel, bool shown);
    static void PlayButtonSound();

    static inline Ref<GameStateManager> _instance;
};
