/*
 * Builds the move graph of a level by playing it. Nodes are expanded in the order they were found,
 * so the node list is itself the breadth-first queue, and the first taps to reach a state are a
 * shortest sequence. To return to a node the player has left, the level is reset and that node's
 * taps are replayed.
 */
#include "Solver.h"

#include <deque>
#include <unordered_map>

namespace Levels {
MoveGraph Explore(LevelPlayer& player, const SearchOptions& options, std::string& error) {
    MoveGraph g;
    if (!player.Reset(error)) return g;
    g.turners = player.TurnerNames();
    g.lives = player.Lives();
    std::unordered_map<std::string, int> index;
    auto add = [&](const std::string& key, std::vector<int> taps) {
        index.emplace(key, static_cast<int>(g.nodes.size()));
        g.nodes.push_back({key, std::move(taps), {}});
        // The callback sees the node before its moves are filled in.
        if (options.onNewState) options.onNewState(g.nodes.back());
    };
    add(player.State(), {});
    int at = 0;  // the node the player rests in; -1 when it must be replayed
    for (size_t v = 0; v < g.nodes.size(); ++v) {
        // A copy, since add grows g.nodes and would leave a reference dangling.
        const std::vector<int> taps = g.nodes[v].taps;
        auto replay = [&]() -> bool {
            if (at == static_cast<int>(v)) return true;
            if (!player.Reset(error)) return false;
            for (int t : taps) player.Tap(t);
            // The same taps must reach the same key; otherwise the moves recorded here would
            // belong to another state, so the search stops.
            if (player.State() != g.nodes[v].key) {
                error = "replaying " + g.TapsText(taps) + " reached \"" + player.State() + "\", not \"" + g.nodes[v].key + "\"";
                return false;
            }
            at = static_cast<int>(v);
            return true;
        };
        if (!replay()) return g;
        std::vector<int> live = player.LiveTurners();
        for (int t : live) {
            if (!replay()) return g;
            Move m = player.Tap(t);
            at = -1;
            if (m.outcome != MoveOutcome::Win && m.outcome != MoveOutcome::Stuck) {
                std::string key = player.State();
                auto it = index.find(key);
                if (it == index.end()) {
                    // Tested before adding, so the new state is not stored; the current node keeps
                    // the moves already tried, without this one.
                    if (static_cast<int>(g.nodes.size()) >= options.maxStates) {
                        g.complete = false;
                        error = "more than " + std::to_string(options.maxStates) + " states";
                        return g;
                    }
                    std::vector<int> next = taps;
                    next.push_back(t);
                    add(key, std::move(next));
                    it = index.find(key);
                }
                m.to = it->second;
                // A tap that left the state as it was (a crash turned back, an ignored tap)
                // leaves the player resting in it: the next turner needs no replay.
                if (m.to == static_cast<int>(v)) at = m.to;
            }
            g.nodes[v].moves.push_back(m);
        }
    }
    return g;
}
}  // namespace Levels
