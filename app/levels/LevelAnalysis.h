#pragma once
// One level searched on the game's rules: its move graph and figures and, for check, every
// rule it breaks in any state it can reach.
#include <optional>
#include <string>
#include <vector>

#include "LevelList.h"
#include "game/levels/MoveGraph.h"

struct BrokenRule {
    std::string state;    // the taps that reach it: "[start]", "[P1, B1]"
    std::string objects;  // "Y1/Pipe, Socket", or "level"
    std::string rule;
};

struct StoredSolution {
    int minTaps = -1;
    std::vector<std::string> solution, nextTapStates, nextTaps;
};

struct LevelAnalysis {
    LevelTarget target;
    bool playable = false;
    std::string error;  // why it cannot be played (an unreadable or damaged file)
    Levels::MoveGraph graph;
    Levels::LevelFigures figures;
    std::optional<StoredSolution> stored;
    std::vector<BrokenRule> broken;
};

// The frame times the move graph must not depend on, the game's own first.
inline constexpr double kFrameTimes[] = {1.0 / 60, 1.0 / 30, 1.0 / 120, 1.0 / 144, 0.25};

// check = false: only the graph and the figures (solve, report, write).
LevelAnalysis AnalyseLevel(const LevelTarget& target, bool check, double dt = kFrameTimes[0]);

// "Level02 [P1]: Y1/Pipe, Socket: touch at rest"
std::string FormatBroken(const LevelAnalysis& a, const BrokenRule& b);
