#pragma once
// The HUD's restart and skip. Restart rebuilds the level in play with full lives (the
// progress unchanged; the analytics hear a new start only). Skip spends `skipCost` of the
// side currency (free when the currency display is switched off) and runs the level's win,
// so progress and analytics see a completion, with no stars and no coins. Neither takes a
// press from the moment one of them is pressed until the next level starts, nor while the
// pregame panel or a result card shows, so two never overlap and a level never finishes
// twice. Skip is hidden in the tutorial.
#include <string>

#include "platform/core/Component.h"

class LevelRewards;

class LevelShortcuts final : public Component {
    RS_COMPONENT(LevelShortcuts)
public:
    Ref<GameObject> skipButton;
    Ref<LevelRewards> rewards;
    int skipCost = 1;
    std::string tutorialLevelName = "Tutorial";
    static void Reflect(TypeBuilder<LevelShortcuts>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnRestartPressed();
    void OnSkipPressed();
    bool TakesPresses() const;

private:
    void OnLevelStartedHandler();
    void OnLevelEndedHandler();
    bool _pressed = true;  // nothing to restart or skip before the first start
    bool _playing = false;
    bool _inTutorial = false;
};
