#pragma once
// The kit's named easing curves: an authored data asset whose nine curves Init publishes
// through class-level twins, which is how the whole program reads them. A published curve
// is the asset's own curve object (it keeps the asset alive), not a copy. The twins stay
// unset until the scheduler's first Refresh.
#include "platform/core/AnimationCurve.h"
#include "platform/core/Asset.h"

#include <memory>

namespace Zestworks {

class ZestCurves final : public Asset {
    RS_ASSET(ZestCurves)
public:
    ZestCurves();

    static std::shared_ptr<AnimationCurve> Accelerate;
    AnimationCurve accelerate;
    static std::shared_ptr<AnimationCurve> Brake;
    AnimationCurve brake;
    static std::shared_ptr<AnimationCurve> Smooth;
    AnimationCurve smooth;
    static std::shared_ptr<AnimationCurve> Smooth2x;
    AnimationCurve smooth2x;
    static std::shared_ptr<AnimationCurve> Bounce;
    AnimationCurve bounce;
    static std::shared_ptr<AnimationCurve> Jump;
    AnimationCurve jump;
    static std::shared_ptr<AnimationCurve> Punch;
    AnimationCurve punch;
    static std::shared_ptr<AnimationCurve> Vibrate;
    AnimationCurve vibrate;
    static std::shared_ptr<AnimationCurve> Breath;
    AnimationCurve breath;

    static void Reflect(TypeBuilder<ZestCurves>& t);
    // Sets each class-level curve to the matching curve of instance, in declaration order.
    static void Init(const std::shared_ptr<ZestCurves>& instance);
};

}  // namespace Zestworks
