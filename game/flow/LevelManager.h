#pragma once
// Decides which level is played, copies its template, and carries a level through its
// life in five timed sequences. Owns the persisted progress: "level" (the level to build
// next), "level_inf" (levels reached, never wrapping) and "level_c" (levels the last run
// knew).
#include "LevelController.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

class TextLabel;

class LevelManager final : public Component {
    RS_COMPONENT(LevelManager)
public:
    Ref<TextLabel> levelText;
    static void Reflect(TypeBuilder<LevelManager>& t);

    static int LevelNumber();
    static void SetLevelNumber(int value);
    static int InfiniteLevelNumber();
    static void SetInfiniteLevelNumber(int value);

    void Awake() override;

    Sequence BuildLevel();
    Sequence StartLevel();
    Sequence FailLevel();
    Sequence CompleteLevel();
    Sequence DestroyLevel();
    LevelController* GetLevelPrefab();

    LevelController* CurrentLevel() const { return _currentLevel.Get(); }
    // One finish per built level: true the first time it is asked while a level is live.
    bool TakeFinish();

    static constexpr const char* _levelPathFormat = "Levels/{0}";
    static constexpr const char* _levelNumberKey = "level";
    static constexpr const char* _infiniteLevelNumberKey = "level_inf";
    static constexpr const char* _lastLevelCountKey = "level_c";

    std::vector<std::string> _levelNames;
    int _loopLevelNumber = 1;
    bool _isTestMode = false;

private:
    int _lastLevelCount() const;
    void _setLastLevelCount(int value);
    void HandleLevelIndex();
    void RefreshLevelText(bool isTest);
    void ReportCompleted(int level);
    void ReportFailed(int level);

    Ref<LevelController> _currentLevel;
    Ref<LevelController> _testLevelPrefab;
    std::string _levelTextFormat;
    bool _finishAvailable = false;
};
