#pragma once
// The tutorial level's lesson: a pulsing caption and the guide's hand on a first turner
// (the second cannot be tapped); once the first starts turning, the hand moves to the
// second turner until its root is solved. The caption hides when the level completes.
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"

class BoxCollider;
class TextLabel;
class Turner;

class TutorialLevel final : public Component {
    RS_COMPONENT(TutorialLevel)
public:
    static void Reflect(TypeBuilder<TutorialLevel>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnLevelStartedHandler();
    void OnLevelCompletedHandler();

private:
    bool FirstCondition();
    void SecondStep();
    bool SecondCondition();

    Ref<Transform> textTransform;
    Ref<TextLabel> infoText;
    Ref<Turner> turner1;
    Ref<Turner> turner2;
    Ref<BoxCollider> _turner1Collider;
    Ref<BoxCollider> _turner2Collider;
    Quaternion _turner1Rot;
};
