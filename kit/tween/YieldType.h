#pragma once
// Which wait ends every step of a tween run.
#include <cstdint>

namespace Zestworks {

enum class YieldType : int32_t {
    Update = 0,      // the end of the current frame (a run steps twice in its first frame)
    FixedUpate = 1,  // the next fixed physics step
    Null = 2,        // no wait object of its own: the next frame
};

}  // namespace Zestworks
