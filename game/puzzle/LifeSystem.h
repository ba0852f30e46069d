#pragma once
// The lives counter, a global service (one instance, `instance`). The level's input manager
// sets the count at its first frame; every crash makes the life panel pulse to 115 % and
// flash to the alert colour, lowers the count when the pulse peaks (0.2 s), and asks for
// the level's failure when none is left. A level's destruction calls off whatever of a
// crash is still running, so it never reaches the next level, and puts the panel back at
// rest.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/tweening/TweenHandle.h"

#include <memory>
#include <string>
#include <vector>

class Image;
class TextLabel;
namespace Zestworks {
class ZestTweener;
}

class LifeSystem final : public Component {
    RS_COMPONENT(LifeSystem)
public:
    static inline Ref<LifeSystem> instance;
    Ref<Transform> lifeCountCanvas;  // the panel that pulses; carries the image that flashes
    Ref<TextLabel> lifeUIText;
    Color alertColor{1, 0.2f, 0.2f, 1};
    static void Reflect(TypeBuilder<LifeSystem>& t);

    static constexpr float kPulseDuration = 0.2f;
    static constexpr float kFlashDuration = 0.2f;
    static constexpr float kPulseScale = 1.15f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetLifeCount(int lifeCount);
    // true: a crash. false: no gain (the count stays), the label is rewritten.
    void ChangeLifeCount(bool isCrashed);

    int LifeCount() const { return _lifeCount; }

private:
    void FlashBack(int generation);
    void DecrementStep(int generation);
    void OnLevelDestroyedHandler();
    void KeepScaleTween(TweenHandle h);
    void KeepFlash(std::shared_ptr<Zestworks::ZestTweener> t);
    static std::string CountText(int count);

    int _lifeCount = 0;
    Vector3 _canvasFirstScale{1, 1, 1};
    Color _canvasFirstColor = Color::White();
    Ref<Image> _canvasImage;
    // Crash work still running for the current level; a level's destruction ends it.
    int _generation = 0;
    static constexpr size_t kKeptFlashes = 8;
    std::vector<TweenHandle> _scaleTweens;
    std::vector<std::shared_ptr<Zestworks::ZestTweener>> _flashTweens;
};
