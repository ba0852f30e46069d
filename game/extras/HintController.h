#pragma once
// The hint: the HUD's hint button shows the next tap of a shortest crash-free win from the
// level's current state, read from the level's stored next-tap table, as the guide's hand
// on that turner until a turner is tapped or the level ends. The first `freeHints` hints
// ever are free, later ones cost `hintCost` of the main currency (free when the currency
// display is switched off). From a state with no crash-free win left it says so and points
// at restart instead. The button shows only while a level is in play, outside the
// tutorial, and while no guide step shows.
#include <optional>
#include <string>
#include <vector>

#include "game/levels/LevelState.h"
#include "platform/core/Component.h"

class TextLabel;
class Turner;

class HintController final : public Component {
    RS_COMPONENT(HintController)
public:
    Ref<GameObject> hintButton;
    Ref<TextLabel> message;  // shown when the hint has nothing to point at, or is refused
    int hintCost = 10;
    int freeHints = 3;
    std::string tutorialLevelName = "Tutorial";
    std::string noWinText = "No crash-free win left: restart";
    std::string notEnoughText = "Not enough coins for a hint";
    static void Reflect(TypeBuilder<HintController>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnHintPressed();
    // The turner the open hint points at, or none.
    Turner* HintedTurner() const { return _hinted.Get(); }

private:
    void OnLevelStartedHandler();
    void OnLevelEndedHandler();
    bool HintTaken();
    bool AnyTurnerMoving() const;
    bool Paid();
    void ShowMessage(const std::string& text);

    std::optional<Levels::LevelStateReader> _reader;
    Ref<Turner> _hinted;
    bool _playing = false;
    bool _inTutorial = false;
};
