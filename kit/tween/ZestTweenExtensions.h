#pragma once
// Shortcuts that read like operations of the object they animate: each takes the target
// first and the start delay last, builds the matching tweener (capturing its start value,
// or moving a two-object tween's target onto its start object, at the call), sets the start
// delay, schedules it under the duration and returns it for chaining.
#include "kit/tween/ZestTweener.h"
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

#include <memory>

class Transform;
class Camera;
class Image;
class Material;
class CanvasGroup;

namespace Zestworks {

class ZestTweenExtensions final {
public:
    ZestTweenExtensions() = delete;

    static std::shared_ptr<ZestTweener> TweenPosition(Transform* t, Vector3 endValue, float duration, float startDelay);
    static std::shared_ptr<ZestTweener> TweenPosition(Transform* t, Transform* matchTo, float duration,
                                                      float startDelay);
    static std::shared_ptr<ZestTweener> TweenPosition(Transform* t, Transform* matchFrom, Transform* matchTo,
                                                      float duration, float startDelay);

    static std::shared_ptr<ZestTweener> TweenLocalPosition(Transform* t, Vector3 endValue, float duration,
                                                           float startDelay);
    static std::shared_ptr<ZestTweener> TweenLocalPosition(Transform* t, Transform* matchTo, float duration,
                                                           float startDelay);
    static std::shared_ptr<ZestTweener> TweenLocalPosition(Transform* t, Transform* matchFrom, Transform* matchTo,
                                                           float duration, float startDelay);

    // t is laid out in screen coordinates (a screen-space overlay object).
    static std::shared_ptr<ZestTweener> TweenPositionScreenSpace(Transform* t, Transform* matchFrom,
                                                                 Transform* matchTo, float duration, Camera* cam,
                                                                 float startDelay);

    static std::shared_ptr<ZestTweener> TweenRotation(Transform* t, Quaternion endValue, float duration,
                                                      float startDelay);
    static std::shared_ptr<ZestTweener> TweenRotation(Transform* t, Transform* matchTo, float duration,
                                                      float startDelay);

    static std::shared_ptr<ZestTweener> TweenLocalScale(Transform* t, Vector3 endValue, float duration,
                                                        float startDelay);
    static std::shared_ptr<ZestTweener> TweenLocalScale(Transform* t, Transform* matchTo, float duration,
                                                        float startDelay);

    static std::shared_ptr<ZestTweener> TweenColor(Image* t, Color endValue, float duration, float startDelay);
    static std::shared_ptr<ZestTweener> TweenColor(Image* t, Image* matchTo, float duration, float startDelay);
    static std::shared_ptr<ZestTweener> TweenColor(std::shared_ptr<Material> t, Color endValue, float duration,
                                                   float startDelay);
    static std::shared_ptr<ZestTweener> TweenColor(std::shared_ptr<Material> t, std::shared_ptr<Material> matchTo,
                                                   float duration, float startDelay);

    static std::shared_ptr<ZestTweener> TweenAlpha(CanvasGroup* t, float endValue, float duration, float startDelay);
};

}  // namespace Zestworks
