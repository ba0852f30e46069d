#pragma once
// The highlight spot shown with a guide marker's step.
#include <cstdint>

namespace Zestworks {

enum class SpotType : int32_t {
    Disabled = 0,   // the spot fades out
    Fixed = 1,      // fades in where the cursor stands and stays there
    Following = 2,  // fades in on the cursor and moves with it
};

}  // namespace Zestworks
