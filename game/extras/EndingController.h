#pragma once
// The ending: once the last level of the list is completed for the first time, the ending
// card says every level is solved and how many stars were collected, in place of the Win
// card; its button restarts, so play goes on from the loop level. "ending_seen" keeps it
// from showing twice.
#include <string>

#include "platform/core/Component.h"

class TextLabel;

class EndingController final : public Component {
    RS_COMPONENT(EndingController)
public:
    Ref<GameObject> card;
    Ref<TextLabel> starsText;
    std::string starsFormat = "\u2605 {0} of {1}";
    static void Reflect(TypeBuilder<EndingController>& t);

    void OnEnable() override;
    void OnDisable() override;

    // After a completion's rewards are counted.
    void OnLevelRewarded();
    void OnEndingPressed();

private:
    void OnLevelStartedHandler();
    bool _lastOfList = false;
};
