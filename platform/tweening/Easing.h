#pragma once
// Penner easing functions: a progress t in [0, 1] mapped to an eased progress.

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCirc,
    OutCirc,
    InOutCirc,
    OutBack,
};

namespace Easing {
// t is clamped to [0, 1]; every ease gives exactly 0 at 0 and exactly 1 at 1.
float Evaluate(Ease ease, float t);
}  // namespace Easing
