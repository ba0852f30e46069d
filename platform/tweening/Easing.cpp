#include "Easing.h"

#include "platform/core/Mathf.h"

#include <cmath>

namespace {
constexpr double Pi = 3.14159265358979323846;
// Penner's overshoot for the back eases (about 10% past the end).
constexpr double BackOvershoot = 1.70158;

double Square(double x) { return x * x; }

double EaseDouble(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0 - Mathf::Cos(t * Pi / 2.0);
        case Ease::OutSine: return Mathf::Sin(t * Pi / 2.0);
        case Ease::InOutSine: return -(Mathf::Cos(Pi * t) - 1.0) / 2.0;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0 - Square(1.0 - t);
        case Ease::InOutQuad: return t < 0.5 ? 2.0 * t * t : 1.0 - Square(-2.0 * t + 2.0) / 2.0;
        case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc: return std::sqrt(1.0 - Square(t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - Square(2.0 * t))) / 2.0
                           : (std::sqrt(1.0 - Square(-2.0 * t + 2.0)) + 1.0) / 2.0;
        case Ease::OutBack: {
            double u = t - 1.0;
            return 1.0 + (BackOvershoot + 1.0) * u * u * u + BackOvershoot * u * u;
        }
    }
    return t;
}
}  // namespace

namespace Easing {
float Evaluate(Ease ease, float t) {
    // The ends are pinned so a finished tween lands exactly on its end value; the clamp
    // also keeps the circular eases away from square roots of negatives.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(EaseDouble(ease, static_cast<double>(t)));
}
}  // namespace Easing
