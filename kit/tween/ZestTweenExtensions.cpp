/*
 * Builds a tweener for a transform, image, material or canvas group and passes it through one
 * helper, Launch, to the scheduler's queue. The argument types pick the overload, and with it the
 * tweener class; the duration and start delay do not go to its constructor. Nothing is stored
 * here: the scheduler and the caller share the same tweener, so settings chained on the returned
 * pointer reach the queued tween. No run starts inside these calls, only in ZestTween's next
 * per-frame pass.
 */
#include "kit/tween/ZestTweenExtensions.h"

#include "kit/tween/CanvasGroupAlphaTweeners.h"
#include "kit/tween/ImageColorTweeners.h"
#include "kit/tween/MaterialColorTweeners.h"
#include "kit/tween/PositionTweeners.h"
#include "kit/tween/RotationTweeners.h"
#include "kit/tween/ScaleTweeners.h"
#include "kit/tween/ZestTween.h"

#include <utility>

namespace Zestworks {

namespace {
// The delay is stored before the tweener is queued, because the scheduler picks the kind of run by
// it. With duration 2, a startDelay of 0 lets the tweener share the group run for 2 seconds, while
// 0.5 gives it a single run of its own. With no scheduler the same pointer still comes back, so a
// non-null result does not mean that the tween will play.
std::shared_ptr<ZestTweener> Launch(std::shared_ptr<ZestTweener> tweener, float duration, float startDelay) {
    tweener->startDelay = startDelay;
    return ZestTween::ScheduleOnInstance(duration, std::move(tweener));
}
}  // namespace

// The start is where t stands at this call, not when the run begins. With a startDelay of 1,
// moving t during that second does not change the start the tween uses.
std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenPosition(Transform* t, Vector3 endValue, float duration,
                                                                float startDelay) {
    return Launch(std::make_shared<TransformPositionToVector3>(t, endValue), duration, startDelay);
}

std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenPosition(Transform* t, Transform* matchTo, float duration,
                                                                float startDelay) {
    return Launch(std::make_shared<TransformPositionToTransformPosition>(t, matchTo), duration, startDelay);
}

// matchFrom takes effect at the call, even when a delay follows: with startDelay 1 and duration 2,
// t is put at matchFrom at once, holds there for 1 second, then travels for 2.
std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenPosition(Transform* t, Transform* matchFrom,
                                                                Transform* matchTo, float duration,
                                                                float startDelay) {
    return Launch(std::make_shared<TransformPositionFromTransformPositionToTransformPosition>(t, matchFrom, matchTo),
                  duration, startDelay);
}

std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenLocalPosition(Transform* t, Vector3 endValue, float duration,
                                                                     float startDelay) {
    return Launch(std::make_shared<TransformLocalPositionToVector3>(t, endValue), duration, startDelay);
}

std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenLocalPosition(Transform* t, Transform* matchTo,
                                                                     float duration, float startDelay) {
    return Launch(std::make_shared<TransformLocalPositionToTransformLocalPosition>(t, matchTo), duration,
                  startDelay);
}

std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenLocalPosition(Transform* t, Transform* matchFrom,
                                                                     Transform* matchTo, float duration,
                                                                     float startDelay) {
    return Launch(std::make_shared<TransformLocalPositionFromTransformLocalPositionToTransformLocalPosition>(
                      t, matchFrom, matchTo),
                  duration, startDelay);
}

// The argument order differs from the constructor's: cam comes after duration here, while the
// tweener takes it straight after the two matched transforms.
std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenPositionScreenSpace(Transform* t, Transform* matchFrom,
                                                                           Transform* matchTo, float duration,
                                                                           Camera* cam, float startDelay) {
    return Launch(std::make_shared<TransformPositionFromTransformPositionToTransformPositionInScreenSpace>(
                      t, matchFrom, matchTo, cam),
                  duration, startDelay);
}

// Rotation, like local scale below, has no overload with a start object, so the start is what t
// has at the call.
std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenRotation(Transform* t, Quaternion endValue, float duration,
                                                                float startDelay) {
    return Launch(std::make_shared<TransformRotationToQuaternion>(t, endValue), duration, startDelay);
}

std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenRotation(Transform* t, Transform* matchTo, float duration,
                                                                float startDelay) {
    return Launch(std::make_shared<TransformRotationToTransformRotation>(t, matchTo), duration, startDelay);
}

std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenLocalScale(Transform* t, Vector3 endValue, float duration,
                                                                  float startDelay) {
    return Launch(std::make_shared<TransformLocalScaleToVector3>(t, endValue), duration, startDelay);
}

std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenLocalScale(Transform* t, Transform* matchTo, float duration,
                                                                  float startDelay) {
    return Launch(std::make_shared<TransformLocalScaleToTransformLocalScale>(t, matchTo), duration, startDelay);
}

std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenColor(Image* t, Color endValue, float duration,
                                                             float startDelay) {
    return Launch(std::make_shared<ImageColorToColor>(t, endValue), duration, startDelay);
}

std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenColor(Image* t, Image* matchTo, float duration,
                                                             float startDelay) {
    return Launch(std::make_shared<ImageColorToImageColor>(t, matchTo), duration, startDelay);
}

// The material comes as a shared_ptr, unlike the raw Image pointer above, and std::move hands this
// function's share on to the tweener's constructor.
std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenColor(std::shared_ptr<Material> t, Color endValue,
                                                             float duration, float startDelay) {
    return Launch(std::make_shared<MaterialColorToColor>(std::move(t), endValue), duration, startDelay);
}

std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenColor(std::shared_ptr<Material> t,
                                                             std::shared_ptr<Material> matchTo, float duration,
                                                             float startDelay) {
    return Launch(std::make_shared<MaterialColorToMaterialColor>(std::move(t), std::move(matchTo)), duration,
                  startDelay);
}

// Animates a CanvasGroup and takes a start delay, whereas ZestTween::TweenAlpha has no target
// object and hands its value to a callback.
std::shared_ptr<ZestTweener> ZestTweenExtensions::TweenAlpha(CanvasGroup* t, float endValue, float duration,
                                                             float startDelay) {
    return Launch(std::make_shared<CanvasGroupAlphaToFloat>(t, endValue), duration, startDelay);
}

}  // namespace Zestworks
