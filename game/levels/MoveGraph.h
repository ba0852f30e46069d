#pragma once
// Every state a level can reach from its start and what each tap does there, and the
// figures a designer reads off it.
#include <string>
#include <vector>

namespace Levels {
enum class MoveOutcome {
    Move,     // the part swung to its mirror pose, nothing seated
    Seat,     // a socket took a tip (its root may have left play)
    Crash,    // a life lost; the part turned back
    Ignored,  // the tap started no swing
    Win,      // the last root left play
    Stuck,    // the level never came to rest
};
const char* OutcomeName(MoveOutcome o);

struct Move {
    int turner = 0;  // index into MoveGraph::turners
    MoveOutcome outcome = MoveOutcome::Move;
    int to = -1;         // the state it leads to; -1 after a win or when stuck
    int livesLost = 0;   // a return that strikes again costs another life
};

struct StateNode {
    std::string key;         // LevelStateReader::Read
    std::vector<int> taps;   // a shortest sequence of taps (turner indices) that reaches it
    std::vector<Move> moves;  // one per turner of a root still in play, in file order
};

struct MoveGraph {
    std::vector<std::string> turners;  // names, in the level's hierarchy order
    int lives = 3;
    std::vector<StateNode> nodes;      // nodes[0] is the start; numbered in breadth-first order
    bool complete = true;              // false when the search stopped at its state limit

    std::string TapsText(const std::vector<int>& taps) const;  // "[Y2, P1]", "[start]"
};

struct LevelFigures {
    int minTaps = -1;                    // fewest taps that win without losing a life; -1: none
    std::vector<std::string> solution;   // one such sequence
    long long minimalSolutions = 0;
    int states = 0;
    std::vector<std::string> crashMovesAtStart;
    int deadEnds = 0;                    // states from which no crash-free win remains
    double randomWinChance = 0;          // a uniformly random live turner each time, until won or out of lives
    bool fileOrderWins = false;          // every turner tapped once in file order
    // For every state from which a crash-free win remains: the first tap of a shortest one.
    std::vector<std::pair<std::string, std::string>> nextTaps;  // (state key, turner name)
    std::vector<int> distanceToWin;      // per node; -1 for a dead end
};

LevelFigures Analyse(const MoveGraph& graph);

// The probability that a tapper choosing uniformly among the live turners wins before the
// lives run out, found exactly from the chain (cycles included) by elimination.
double RandomWinChance(const MoveGraph& graph);

// The first difference between two searches of one level ("" when they agree): a state
// reached by other taps, or a tap that does something else.
std::string CompareGraphs(const MoveGraph& a, const MoveGraph& b);
}  // namespace Levels
