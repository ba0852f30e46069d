/*
 * Keeps the count of lives and animates the panel when one is lost. A crash starts a flash and a
 * pulse; the end of the pulse runs DecrementStep, which lowers the count, rewrites the label, asks
 * for failure at zero and sends the panel back to rest. Each delayed step carries the _generation
 * it was started in, and a level's destruction raises that number, so a leftover step returns
 * without effect.
 */
#include "LifeSystem.h"

#include "game/flow/EventManager.h"
#include "game/flow/GameStateManager.h"
#include "kit/tween/ZestTweenExtensions.h"
#include "platform/core/Transform.h"
#include "platform/tweening/Tweening.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <climits>
#include <utility>

RS_REGISTER_COMPONENT(LifeSystem, Component)

using Zestworks::ZestTweenExtensions;
using Zestworks::ZestTweener;

void LifeSystem::Reflect(TypeBuilder<LifeSystem>& t) {
    t.Field("lifeCountCanvas", &LifeSystem::lifeCountCanvas)
        .Field("lifeUIText", &LifeSystem::lifeUIText)
        .Field("alertColor", &LifeSystem::alertColor);
}

void LifeSystem::Awake() {
    instance = this;
    // The resting scale and colour have to be read before any animation runs; a value caught in
    // mid-pulse would become the new rest.
    if (Transform* panel = lifeCountCanvas.Get()) {
        _canvasFirstScale = panel->localScale();
        _canvasImage = panel->GetGameObject()->GetComponent<Image>();
    }
    if (Image* image = _canvasImage.Get()) _canvasFirstColor = image->color;
    // A few crashes can overlap; keep their handles without growing during play.
    _scaleTweens.reserve(8);
    _flashTweens.reserve(kKeptFlashes);
}

void LifeSystem::OnEnable() {
    EventManager::SubscribeOnLevelDestroyed(Callback::Member(this, &LifeSystem::OnLevelDestroyedHandler));
}

void LifeSystem::OnDisable() {
    EventManager::UnsubscribeOnLevelDestroyed(Callback::Member(this, &LifeSystem::OnLevelDestroyedHandler));
}

std::string LifeSystem::CountText(int count) { return "Life Count : " + std::to_string(count); }

void LifeSystem::SetLifeCount(int lifeCount) {
    _lifeCount = lifeCount;
    if (TextLabel* label = lifeUIText.Get()) label->SetText(CountText(_lifeCount));
}

void LifeSystem::ChangeLifeCount(bool isCrashed) {
    // With 3 lives, 4 is held to 0..3 and stays 3; a negative count comes out as 0. The INT_MAX
    // test keeps the addition from overflowing.
    if (!isCrashed) {
        // No gain: count + 1 held to the range 0..count leaves it as it is.
        _lifeCount = std::clamp(_lifeCount < INT_MAX ? _lifeCount + 1 : INT_MAX, 0, std::max(_lifeCount, 0));
        if (TextLabel* label = lifeUIText.Get()) label->SetText(CountText(_lifeCount));
        return;
    }
    if (Image* image = _canvasImage.Get()) {
        auto flash = ZestTweenExtensions::TweenColor(image, alertColor, kFlashDuration, 0);
        flash->SetCallback(Callback::Bind(this, &LifeSystem::FlashBack, _generation), 1);
        KeepFlash(std::move(flash));
    }
    // The target comes from the resting scale, not the current one, so overlapping crashes all
    // peak at 1.15 times rest instead of growing on each other.
    if (Transform* panel = lifeCountCanvas.Get()) {
        TweenHandle pulse =
            Tweening::LocalScaleTo(panel, _canvasFirstScale * kPulseScale, kPulseDuration, Ease::InOutSine);
        pulse.OnComplete(Callback::Bind(this, &LifeSystem::DecrementStep, _generation));
        KeepScaleTween(pulse);
    } else {
        // Without a panel there is nothing to pulse; the count still drops at the peak time.
        KeepScaleTween(Tweening::DelayedCall(this, kPulseDuration,
                                             Callback::Bind(this, &LifeSystem::DecrementStep, _generation)));
    }
}

// Second half of the flash: runs once the alert colour has been reached and returns the image to
// its resting colour.
void LifeSystem::FlashBack(int generation) {
    if (generation != _generation) return;
    if (Image* image = _canvasImage.Get())
        KeepFlash(ZestTweenExtensions::TweenColor(image, _canvasFirstColor, kFlashDuration, 0));
}

void LifeSystem::DecrementStep(int generation) {
    if (generation != _generation) return;  // the crash belonged to a level that is gone
    int n = _lifeCount > 0 ? _lifeCount - 1 : -1;  // an authored count at the smallest int must not wrap
    TextLabel* label = lifeUIText.Get();
    // From 3 lives a crash leaves 2, from 2 it leaves 1 and shows "Last Life!", and from 1 it
    // leaves 0 and fails the level. A further crash at 0 gives -1, so the count is held at 0 and
    // failure is asked for again.
    if (n < 0) {
        _lifeCount = 0;
        if (label) label->SetText("Sorry!");
        GameStateManager::FinishLevel(true);
    } else {
        _lifeCount = n;
        if (n == 0) {
            if (label) label->SetText("Sorry!");
            GameStateManager::FinishLevel(true);
        } else if (n == 1) {
            if (label) label->SetText("Last Life!");
        } else if (label) {
            label->SetText(CountText(n));
        }
    }
    // Runs after each outcome above, so the panel shrinks back even when the last life is gone.
    if (Transform* panel = lifeCountCanvas.Get())
        KeepScaleTween(Tweening::LocalScaleTo(panel, _canvasFirstScale, kPulseDuration, Ease::InOutSine));
}

// The tweens are stopped before the resting values are written, since one still running would
// overwrite them.
void LifeSystem::OnLevelDestroyedHandler() {
    ++_generation;
    for (const TweenHandle& h : _scaleTweens) h.Kill();
    _scaleTweens.clear();
    for (const auto& t : _flashTweens) t->Stop();
    _flashTweens.clear();
    if (Transform* panel = lifeCountCanvas.Get()) panel->SetLocalScale(_canvasFirstScale);
    if (Image* image = _canvasImage.Get()) image->color = _canvasFirstColor;
}

// Finished handles are dropped before the new one is added, so the list does not grow with the
// number of crashes in a level.
void LifeSystem::KeepScaleTween(TweenHandle h) {
    std::erase_if(_scaleTweens, [](const TweenHandle& x) { return !x.IsActive(); });
    _scaleTweens.push_back(h);
}

// With eight kept, a ninth pushes out the first, so the list never outgrows the space reserved in
// Awake.
void LifeSystem::KeepFlash(std::shared_ptr<ZestTweener> t) {
    if (!t) return;
    // A queued tweener is not playing yet, so age decides: the oldest has long finished.
    if (_flashTweens.size() >= kKeptFlashes) _flashTweens.erase(_flashTweens.begin());
    _flashTweens.push_back(std::move(t));
}
