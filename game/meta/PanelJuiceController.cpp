/*
 * Drives the panel's entrance and idle motion with tweens. OnEnable puts everything back to the
 * starting pose and launches the four entrances through Grow. Two of them end in callbacks,
 * EmojiStep and InfoStep, which start the endless loops. Each tween started goes into _tweens,
 * which is how the next OnEnable can stop what is still running.
 */
#include "PanelJuiceController.h"

#include "kit/audio/ZestAudio.h"
#include "kit/tween/ZestCurves.h"
#include "kit/tween/ZestTween.h"
#include "kit/tween/ZestTweenExtensions.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"

RS_REGISTER_COMPONENT(PanelJuiceController, Component)

using Zestworks::ZestCurves;
using Zestworks::ZestTween;
using Zestworks::ZestTweenExtensions;
using Zestworks::ZestTweener;

namespace {
constexpr Vector3 kNone{0, 0, 0};
constexpr Vector3 kFull{1, 1, 1};
constexpr Vector3 kBreathIn{0.8f, 0.8f, 0.8f};
constexpr float kPanelGrow = 0.75f;
constexpr float kPartGrow = 0.5f;
constexpr float kEmojiDelay = 0.5f;
constexpr float kInfoDelay = 0.75f;
constexpr float kSwing = 1;
constexpr float kBreath = 0.5f;
constexpr int kEndless = -1;
}  // namespace

void PanelJuiceController::Reflect(TypeBuilder<PanelJuiceController>& t) {
    t.Field("header", &PanelJuiceController::header)
        .Field("emoji", &PanelJuiceController::emoji)
        .Field("info", &PanelJuiceController::info)
        .Field("sounds", &PanelJuiceController::sounds)
        .Field("rotateEmoji", &PanelJuiceController::rotateEmoji)
        .Field("button", &PanelJuiceController::button);
}

void PanelJuiceController::Awake() {
    // Four entrances, the swing and the breath: a showing never grows the list past this.
    _tweens.reserve(6);
}

void PanelJuiceController::OnEnable() {
    // Only InfoStep unlocks it again, once the information block has finished growing.
    if (Button* b = button.Get()) b->interactable = false;
    // Stopped before the pose is reset; a leftover loop would otherwise keep writing its own scale
    // or angle over the values set below.
    for (const auto& t : _tweens) t->Stop();
    _tweens.clear();

    Transform* parts[] = {GetTransform(), header.Get(), emoji.Get(), info.Get()};
    for (Transform* part : parts)
        if (part) part->SetLocalScale(kNone);
    if (Transform* e = emoji.Get()) e->SetLocalEulerAngles({0, 0, kTilt});

    Grow(GetTransform(), kPanelGrow, 0, Callback());
    Grow(header.Get(), kPanelGrow, 0, Callback());
    Grow(emoji.Get(), kPartGrow, kEmojiDelay, Callback::Member(this, &PanelJuiceController::EmojiStep));
    // The breath drives the same scale as this entrance, so it has to wait for the callback and
    // not run alongside.
    Grow(info.Get(), kPartGrow, kInfoDelay, Callback::Member(this, &PanelJuiceController::InfoStep));

    for (const auto& clip : sounds) ZestWorks::ZestAudio::Play(clip);
}

void PanelJuiceController::Grow(Transform* target, float duration, float startDelay, Callback done) {
    std::shared_ptr<ZestTweener> t = ZestTweenExtensions::TweenLocalScale(target, kFull, duration, startDelay);
    t->SetCurve(ZestCurves::Bounce);
    // The panel and the header pass an empty callback, so nothing follows their growth.
    if (done) t->SetCallback(std::move(done), 1);
    _tweens.push_back(std::move(t));
}

void PanelJuiceController::EmojiStep() {
    // Without the flag the emoji stays at the tilt OnEnable gave it.
    if (!rotateEmoji) return;
    // The range begins at kTilt, the angle the emoji already rests at, and runs to the opposite
    // tilt.
    std::shared_ptr<ZestTweener> swing = ZestTween::TweenFloat(
        kTilt, -kTilt, kSwing, ValueCallback<float>::Member(this, &PanelJuiceController::SetEmojiAngle));
    swing->SetCurve(ZestCurves::Breath);
    swing->SetLoops(kEndless, 0, true);
    _tweens.push_back(std::move(swing));
}

void PanelJuiceController::InfoStep() {
    if (Button* b = button.Get()) b->interactable = true;
    // Moves between the full size left by the entrance and 0.8 of it.
    std::shared_ptr<ZestTweener> breath = ZestTweenExtensions::TweenLocalScale(info.Get(), kBreathIn, kBreath, 0);
    breath->SetCurve(ZestCurves::Breath);
    breath->SetLoops(kEndless, 0, true);
    _tweens.push_back(std::move(breath));
}

void PanelJuiceController::SetEmojiAngle(float degrees) {
    // Looked up on each update, since the endless swing may outlast the emoji.
    if (Transform* e = emoji.Get()) e->SetLocalEulerAngles({0, 0, degrees});
}
