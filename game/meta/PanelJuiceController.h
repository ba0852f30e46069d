#pragma once
// The entrance of a result panel (win or fail). Every time the panel is shown (enabled) its
// button is locked, the tweens of the last showing are stopped, and the panel, its header,
// emoji and information block grow from nothing with a bounce, one after another, while the
// panel's sounds play together:
//   0 to 0.75 s the panel and header; 0.5 to 1.0 s the emoji (tilted at -10 degrees);
//   0.75 to 1.25 s the information block.
// From 1.0 s the emoji swings between -10 and 10 degrees if rotateEmoji is set; from 1.25 s
// the button works and the information block breathes. The idle motion never ends by
// itself: the next showing stops it, or the scheduler drops it with the level.
#include <memory>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"

class Button;
namespace Zestworks {
class ZestTweener;
}
namespace ZestWorks {
class ZestSoundClip;
}

class PanelJuiceController final : public Component {
    RS_COMPONENT(PanelJuiceController)
public:
    static constexpr float kTilt = -10;  // degrees about z: the emoji's rest and the swing's start

    Ref<Transform> header;
    Ref<Transform> emoji;
    Ref<Transform> info;
    std::vector<std::shared_ptr<ZestWorks::ZestSoundClip>> sounds;  // played together at each showing
    bool rotateEmoji = false;
    Ref<Button> button;  // locked during the entrance
    static void Reflect(TypeBuilder<PanelJuiceController>& t);

    void Awake() override;
    void OnEnable() override;

    // Every tween started since the panel was last shown.
    const std::vector<std::shared_ptr<Zestworks::ZestTweener>>& Tweens() const { return _tweens; }

private:
    void Grow(Transform* target, float duration, float startDelay, Callback done);
    void EmojiStep();
    void InfoStep();
    void SetEmojiAngle(float degrees);

    std::vector<std::shared_ptr<Zestworks::ZestTweener>> _tweens;
};
