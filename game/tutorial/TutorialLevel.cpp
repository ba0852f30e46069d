/*
 * Walks the player through two taps in order. The level-start event locks the second turner and
 * points the guide at the first; FirstCondition notices that one turning and SecondStep swaps
 * which collider is enabled and moves the guide on. SecondCondition ends the second step, and the
 * level-completed event hides the caption.
 */
#include "TutorialLevel.h"

#include "game/flow/EventManager.h"
#include "game/puzzle/Turner.h"
#include "kit/guide/ZestGuide.h"
#include "kit/tween/ZestCurves.h"
#include "kit/tween/ZestTweenExtensions.h"
#include "kit/tween/ZestTweener.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/TextLabel.h"

RS_REGISTER_COMPONENT(TutorialLevel, Component)

void TutorialLevel::Reflect(TypeBuilder<TutorialLevel>& t) {
    t.Field("textTransform", &TutorialLevel::textTransform)
        .Field("infoText", &TutorialLevel::infoText)
        .Field("turner1", &TutorialLevel::turner1)
        .Field("turner2", &TutorialLevel::turner2);
}

void TutorialLevel::Awake() {
    if (Turner* t1 = turner1.Get()) {
        _turner1Collider = t1->GetComponent<BoxCollider>();
        // The untouched pose, which FirstCondition compares against to detect the first swing.
        _turner1Rot = t1->GetTransform()->rotation();
    }
    if (Turner* t2 = turner2.Get()) _turner2Collider = t2->GetComponent<BoxCollider>();
}

void TutorialLevel::OnEnable() {
    EventManager::SubscribeOnLevelStarted(Callback::Member(this, &TutorialLevel::OnLevelStartedHandler));
    EventManager::SubscribeOnLevelCompleted(Callback::Member(this, &TutorialLevel::OnLevelCompletedHandler));
}

void TutorialLevel::OnDisable() {
    // Must name the same object and methods as OnEnable, so that each subscription is matched and
    // removed.
    EventManager::UnsubscribeOnLevelStarted(Callback::Member(this, &TutorialLevel::OnLevelStartedHandler));
    EventManager::UnsubscribeOnLevelCompleted(Callback::Member(this, &TutorialLevel::OnLevelCompletedHandler));
}

void TutorialLevel::OnLevelStartedHandler() {
    // Without its collider the second turner cannot be tapped out of turn; SecondStep gives it
    // back.
    if (BoxCollider* c = _turner2Collider.Get()) c->SetEnabled(false);
    if (TextLabel* label = infoText.Get()) label->SetText("Touch this!");
    if (Transform* t = textTransform.Get()) {
        t->GetGameObject()->SetActive(true);
        if (auto tween = Zestworks::ZestTweenExtensions::TweenLocalScale(t, Vector3{1.2f, 1.2f, 1.2f}, 1, 0)) {
            tween->SetCurve(Zestworks::ZestCurves::Breath);
            tween->SetLoops(-1, 0, true);
        }
    }
    if (Turner* t1 = turner1.Get())
        Zestworks::ZestGuide::ClickThis(t1->GetTransform(), true, Condition::Member(this, &TutorialLevel::FirstCondition),
                                        Callback::Member(this, &TutorialLevel::SecondStep));
}

bool TutorialLevel::FirstCondition() {
    Turner* t1 = turner1.Get();
    if (!t1) return false;
    // The dot product is the cosine of half the angle between the poses, so this limit is passed
    // after roughly 0.16 degrees of turn. It becomes true as the swing gets going, not at the tap,
    // which is followed by a 0.1 s delay.
    return Quaternion::Dot(t1->GetTransform()->rotation(), _turner1Rot) <= 0.999999f;
}

void TutorialLevel::SecondStep() {
    // The first turner is locked from here on, so a second tap cannot undo its swing.
    if (BoxCollider* c = _turner1Collider.Get()) c->SetEnabled(false);
    if (BoxCollider* c = _turner2Collider.Get()) c->SetEnabled(true);
    if (TextLabel* label = infoText.Get()) label->SetText("Good, now touch this!");
    if (Turner* t2 = turner2.Get())
        Zestworks::ZestGuide::ClickThis(t2->GetTransform(), true, Condition::Member(this, &TutorialLevel::SecondCondition),
                                        Callback());
}

// True once the collider is gone, which happens when the second turner's root is solved and
// removes its colliders; also true at once if no collider was found in Awake.
bool TutorialLevel::SecondCondition() { return !_turner2Collider; }

void TutorialLevel::OnLevelCompletedHandler() {
    if (Transform* t = textTransform.Get()) t->GetGameObject()->SetActive(false);
}
