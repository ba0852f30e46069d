#include "kit/tween/ZestCurves.h"

#include "platform/core/Log.h"

namespace Zestworks {

RS_REGISTER_ASSET(ZestCurves, Asset)

std::shared_ptr<AnimationCurve> ZestCurves::Accelerate;
std::shared_ptr<AnimationCurve> ZestCurves::Brake;
std::shared_ptr<AnimationCurve> ZestCurves::Smooth;
std::shared_ptr<AnimationCurve> ZestCurves::Smooth2x;
std::shared_ptr<AnimationCurve> ZestCurves::Bounce;
std::shared_ptr<AnimationCurve> ZestCurves::Jump;
std::shared_ptr<AnimationCurve> ZestCurves::Punch;
std::shared_ptr<AnimationCurve> ZestCurves::Vibrate;
std::shared_ptr<AnimationCurve> ZestCurves::Breath;

// Construction defaults only; the authored curve set replaces them when it is loaded.
// Keys are (time, value, in tangent, out tangent).
ZestCurves::ZestCurves()
    : accelerate({{0, 0, 0, 0}, {1, 1, 2, 2}}),
      brake({{0, 0, 2, 2}, {1, 1, 0, 0}}),
      smooth({{0, 0, 0, 0}, {1, 1, 0, 0}}),
      // The same ease in and out in half the time, then at rest at the end.
      smooth2x({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}}),
      // Overshoots and settles on 1: an entrance's final scale is the value at 1.
      bounce({{0, 0, 0, 4}, {0.55f, 1.12f, 0, 0}, {0.8f, 0.96f, 0, 0}, {1, 1, 0, 0}}),
      // Up and back down again.
      jump({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}}),
      // A kick that dies out around the start value.
      punch({{0, 0, 0, 8}, {0.2f, 1, 0, 0}, {0.45f, -0.5f, 0, 0}, {0.7f, 0.2f, 0, 0}, {1, 0, 0, 0}}),
      vibrate({{0, 0, 0, 0}, {0.125f, 1, 0, 0}, {0.375f, -1, 0, 0}, {0.625f, 1, 0, 0}, {0.875f, -1, 0, 0}, {1, 0, 0, 0}}),
      // Rises from 0 to 1 and falls back, so a looping pulse restarts where it began.
      breath({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}) {}

void ZestCurves::Reflect(TypeBuilder<ZestCurves>& t) {
    t.Field("accelerate", &ZestCurves::accelerate)
        .Field("brake", &ZestCurves::brake)
        .Field("smooth", &ZestCurves::smooth)
        .Field("smooth2x", &ZestCurves::smooth2x)
        .Field("bounce", &ZestCurves::bounce)
        .Field("jump", &ZestCurves::jump)
        .Field("punch", &ZestCurves::punch)
        .Field("vibrate", &ZestCurves::vibrate)
        .Field("breath", &ZestCurves::breath);
}

void ZestCurves::Init(const std::shared_ptr<ZestCurves>& instance) {
    if (!instance) {
        Log::Error("ZestCurves: Init was given no curve set; the named curves stay as they were.");
        return;
    }
    // Aliasing pointers: the asset's own curves, sharing the asset's lifetime.
    Accelerate = std::shared_ptr<AnimationCurve>(instance, &instance->accelerate);
    Brake = std::shared_ptr<AnimationCurve>(instance, &instance->brake);
    Smooth = std::shared_ptr<AnimationCurve>(instance, &instance->smooth);
    Smooth2x = std::shared_ptr<AnimationCurve>(instance, &instance->smooth2x);
    Bounce = std::shared_ptr<AnimationCurve>(instance, &instance->bounce);
    Jump = std::shared_ptr<AnimationCurve>(instance, &instance->jump);
    Punch = std::shared_ptr<AnimationCurve>(instance, &instance->punch);
    Vibrate = std::shared_ptr<AnimationCurve>(instance, &instance->vibrate);
    Breath = std::shared_ptr<AnimationCurve>(instance, &instance->breath);
}

}  // namespace Zestworks
