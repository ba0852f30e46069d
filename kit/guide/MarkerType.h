#pragma once
// The gesture a guide marker asks for.
#include <cstdint>

namespace Zestworks {

enum class MarkerType : int32_t {
    ClickHere = 0,  // tap at this marker
    DragThis = 1,   // drag from this marker to the one that follows it
    DropHere = 2,   // the drop point of the DragThis before it; never a step of its own
};

}  // namespace Zestworks
