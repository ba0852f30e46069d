#pragma once
// What rootswing-levels write stores on a level's top object: the fewest taps that win
// without losing a life, one such sequence, and the next-tap table: for every state from
// which such a win remains (named as LevelStateReader reads it), the first tap of a
// shortest one (nextTapStates[i] -> nextTaps[i]). rootswing-levels check keeps it honest;
// the in-game hint reads it.
#include <string>
#include <vector>

#include "platform/core/Component.h"

class LevelSolution final : public Component {
    RS_COMPONENT(LevelSolution)
public:
    int minTaps = -1;
    std::vector<std::string> solution;
    std::vector<std::string> nextTapStates;
    std::vector<std::string> nextTaps;
    static void Reflect(TypeBuilder<LevelSolution>& t);

    // The stored first tap in that state, or "" when the table has none.
    const std::string& NextTap(const std::string& state) const;
};
