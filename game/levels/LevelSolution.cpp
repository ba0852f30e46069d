/*
 * Publishes the stored solution's fields by name and answers a state with its next tap by a linear
 * search.
 */
#include "LevelSolution.h"

RS_REGISTER_COMPONENT(LevelSolution, Component)

void LevelSolution::Reflect(TypeBuilder<LevelSolution>& t) {
    t.Field("minTaps", &LevelSolution::minTaps)
        .Field("solution", &LevelSolution::solution)
        .Field("nextTapStates", &LevelSolution::nextTapStates)
        .Field("nextTaps", &LevelSolution::nextTaps);
}

const std::string& LevelSolution::NextTap(const std::string& state) const {
    // Static, so the reference returned on a miss outlives the call.
    static const std::string none;
    for (size_t i = 0; i < nextTapStates.size() && i < nextTaps.size(); ++i)
        if (nextTapStates[i] == state) return nextTaps[i];
    return none;
}
