#pragma once
// The breadth-first search over a level's states, on a player that runs the real game: each
// state is reached again by replaying its taps from the level's start, and each live
// turner's tap is played to rest and read back.
#include <functional>
#include <string>
#include <vector>

#include "MoveGraph.h"

namespace Levels {
// A level played on the game's engine, one tap at a time.
class LevelPlayer {
public:
    virtual ~LevelPlayer() = default;
    // The level at its start with input free; false (with the reason) when it cannot be played.
    virtual bool Reset(std::string& error) = 0;
    virtual const std::vector<std::string>& TurnerNames() const = 0;
    virtual int Lives() const = 0;
    virtual std::vector<int> LiveTurners() const = 0;
    virtual std::string State() const = 0;
    // Taps the turner and runs until the level rests again (or is won).
    virtual Move Tap(int turner) = 0;
};

struct SearchOptions {
    int maxStates = 5000;
    // Called once in each new state while the player rests in it (checks read the live level).
    std::function<void(const StateNode&)> onNewState;
};

// The graph; `error` set when the level cannot be played at all or a replay went astray.
MoveGraph Explore(LevelPlayer& player, const SearchOptions& options, std::string& error);
}  // namespace Levels
