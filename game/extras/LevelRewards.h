#pragma once
// What a win earns. Stars: three for no life lost in the level's fewest taps (its stored
// `minTaps`), two for no life lost, one otherwise; the best per level is kept and the Win
// card's stars line shows this win's. Coins: `winCoins` for every win, `noLossCoins` more
// for no life lost; a three-star win adds one gem. A skipped level earns nothing and
// shows no stars. After the rewards the ending card is told of the completion.
#include <optional>
#include <string>
#include <vector>

#include "game/levels/LevelState.h"
#include "platform/core/Component.h"

class EndingController;
class TextLabel;

class LevelRewards final : public Component {
    RS_COMPONENT(LevelRewards)
public:
    Ref<TextLabel> starsText;  // the Win card's stars line
    Ref<EndingController> ending;
    int winCoins = 10;
    int noLossCoins = 5;
    std::string skippedText = "Skipped";
    static void Reflect(TypeBuilder<LevelRewards>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;  // counts the taps: a turner leaving rest

    // The coming completion is a skip: no stars, no coins.
    void MarkSkipped() { _skipped = true; }
    int Taps() const { return _taps; }
    int LastStars() const { return _lastStars; }

    // 3, 2 or 1 for a win; minTaps below 1 (none stored) never gives three.
    static int StarsFor(bool lifeLost, int taps, int minTaps);
    // "★ ★ ☆" for two of three.
    static std::string StarsLine(int stars);

private:
    void OnLevelStartedHandler();
    void OnLevelCompletedHandler();
    void OnLevelFailedHandler();
    int Lives() const;

    std::optional<Levels::LevelStateReader> _reader;
    std::vector<char> _wasMoving;
    uint64_t _startsSeen = 0;  // Turner::StartsSoFar() when every turner was last seen resting
    bool _allResting = false;
    std::string _levelName;
    int _startLives = 0;
    int _taps = 0;
    int _minTaps = -1;
    int _lastStars = 0;
    bool _playing = false;
    bool _skipped = false;
};
