/*
 * Searches the states a level can reach and gathers the move graph, its figures and a list of
 * broken rules. Explore drives a ScenePlayer and calls back at new states, where the geometry
 * rules are tested on the live level; rules about the graph as a whole wait until the search has
 * ended. With check on, a complete search is repeated at the other frame times, and a solution
 * stored in the level is compared with the one found.
 */
#include "LevelAnalysis.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "ScenePlayer.h"
#include "game/levels/Checks.h"
#include "game/levels/LevelSolution.h"
#include "game/levels/Solver.h"
#include "game/puzzle/InputManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/Core.h"

namespace {
// 0.25 gives "0.25 s", cut from 0.250000; 1.0 / 60 gives "1/60 s", rounded because the division
// need not come back to exactly 60.
std::string FrameTimeName(double dt) {
    if (dt >= 0.2) return std::to_string(dt).substr(0, 4) + " s";
    return "1/" + std::to_string(std::lround(1 / dt)) + " s";
}

// The loader's authoring checks, once they exist, report here; until then what the game
// itself logs while it builds the level (an unknown field, a missing reference) is one.
void AuthoringRules(const std::vector<std::string>& complaints, std::vector<BrokenRule>& out) {
    for (const std::string& c : complaints) out.push_back({"[start]", "level", "the game logs: " + c});
}

void UniqueNames(const Levels::MoveGraph& g, std::vector<BrokenRule>& out) {
    std::set<std::string> seen;
    for (const std::string& n : g.turners)
        if (!seen.insert(n).second)
            out.push_back({"[start]", n, "two turners share this name: a tap by name reaches only the first"});
}

// The stored figures against the search's.
void StoredRules(const LevelAnalysis& a, std::vector<BrokenRule>& out) {
    const StoredSolution& s = *a.stored;
    const Levels::LevelFigures& f = a.figures;
    if (s.minTaps != f.minTaps)
        out.push_back({"[start]", "LevelSolution", "stored minTaps " + std::to_string(s.minTaps) + ", the solver finds " +
                                                       std::to_string(f.minTaps) + " (run rootswing-levels write)"});
    // The stored solution must be a crash-free win in that many taps.
    const Levels::MoveGraph& g = a.graph;
    // The stored taps are walked from node 0, the start, by turner name. v is -1 when there is no
    // node to go on from, so a further name finds no move.
    int v = 0;
    bool won = false;
    for (const std::string& name : s.solution) {
        const Levels::Move* step = nullptr;
        if (v >= 0)
            for (const Levels::Move& m : g.nodes[static_cast<size_t>(v)].moves)
                if (g.turners[static_cast<size_t>(m.turner)] == name) step = &m;
        if (!step || step->outcome == Levels::MoveOutcome::Crash || step->outcome == Levels::MoveOutcome::Stuck) {
            v = -1;
            break;
        }
        won = step->outcome == Levels::MoveOutcome::Win;
        v = step->to;
    }
    if (!won || static_cast<int>(s.solution.size()) != f.minTaps)
        out.push_back({"[start]", "LevelSolution", "the stored solution is not a shortest crash-free win (run rootswing-levels write)"});
    // The table pairs the two lists by index, so unequal lengths end the comparison here.
    if (s.nextTapStates.size() != s.nextTaps.size()) {
        out.push_back({"[start]", "LevelSolution", "nextTapStates and nextTaps differ in length"});
        return;
    }
    std::set<std::string> stored(s.nextTapStates.begin(), s.nextTapStates.end());
    std::set<std::string> solved;
    for (auto& [state, tap] : f.nextTaps) solved.insert(state);
    // Compared as sets, so the order of the states in the file does not matter. The loop runs only
    // when the sets agree, so each state it looks up is one the solver reported.
    bool match = stored == solved;
    // Any first tap of a shortest win will do, not only the one the solver names first.
    for (size_t i = 0; match && i < s.nextTapStates.size(); ++i) {
        auto node = std::find_if(g.nodes.begin(), g.nodes.end(), [&](auto& n) { return n.key == s.nextTapStates[i]; });
        // With d = 3, a tap passes if it costs no life and leads to a node at distance 2; a
        // winning tap passes only when d is 1.
        int d = f.distanceToWin[static_cast<size_t>(node - g.nodes.begin())];
        bool shortest = false;
        for (const Levels::Move& m : node->moves)
            if (g.turners[static_cast<size_t>(m.turner)] == s.nextTaps[i] && m.livesLost == 0 &&
                (m.outcome == Levels::MoveOutcome::Win ? d == 1
                                                       : m.to >= 0 && m.outcome != Levels::MoveOutcome::Ignored &&
                                                             f.distanceToWin[static_cast<size_t>(m.to)] == d - 1))
                shortest = true;
        match = shortest;
    }
    if (!match) out.push_back({"[start]", "LevelSolution", "the stored next-tap table does not match the solver (run rootswing-levels write)"});
}
}  // namespace

std::string FormatBroken(const LevelAnalysis& a, const BrokenRule& b) {
    return a.target.name + " " + b.state + ": " + b.objects + ": " + b.rule;
}

LevelAnalysis AnalyseLevel(const LevelTarget& target, bool check, double dt) {
    LevelAnalysis a;
    a.target = target;
    if (Resources::Root() != target.assets) Resources::SetRoot(target.assets, target.linked);
    std::set<std::string> reported;  // each broken rule once, in the first state it shows
    // The key leaves the state out: a touch found after P1 and again after P1, B1 is listed once,
    // with the taps of the first.
    auto add = [&](BrokenRule r) {
        if (reported.insert(r.objects + "\n" + r.rule).second) a.broken.push_back(std::move(r));
    };
    PlayOptions po{target.name, target.list, target.number, dt};
    ScenePlayer player(po);
    Levels::SearchOptions so;
    // Runs while the player stands in the node's state, so the checks read the level as it is
    // after those taps.
    so.onNewState = [&](const Levels::StateNode& node) {
        GameObject* level = player.Level();
        if (!level) return;
        // No taps means the start state, the one place where the stored solution is read and the
        // complaints and palettes are looked at. The solution is read even with check off, so this
        // comes before the return below.
        if (node.taps.empty()) {
            if (const LevelSolution* s = level->GetComponent<LevelSolution>())
                a.stored = StoredSolution{s->minTaps, s->solution, s->nextTapStates, s->nextTaps};
            if (check) {
                std::vector<BrokenRule> authoring;
                AuthoringRules(player.Complaints(), authoring);
                for (auto& r : authoring) add(r);
                std::vector<Levels::Finding> palettes;
                Levels::SharedPalettes(*level, palettes);
                for (const Levels::Finding& f : palettes) add({"[start]", f.objects, f.rule});
            }
        }
        if (!check) return;
        std::vector<Levels::Finding> found;
        Levels::RestTouches(*level, found);
        Levels::StartTouchesOfLevel(*level, found);
        Levels::ViewFit(*level, {0, 0}, player.Input()->cameraSize, Levels::kNarrowestAspect, found);
        // a.graph is not filled until Explore returns, so a graph holding just the turner names
        // turns the taps into text.
        Levels::MoveGraph names;
        names.turners = player.TurnerNames();
        for (const Levels::Finding& f : found) add({names.TapsText(node.taps), f.objects, f.rule});
    };
    std::string error;
    a.graph = Levels::Explore(player, so, error);
    // Without nodes there is nothing to analyse and the level counts as unplayable. Nodes together
    // with an error mean a search that stopped part way, which is listed as a broken rule instead.
    if (a.graph.nodes.empty()) {
        a.error = error.empty() ? "the level cannot be played" : error;
        return a;
    }
    a.playable = true;
    if (!error.empty()) add({"[start]", "level", "the search stopped: " + error});
    a.figures = Levels::Analyse(a.graph);
    // Listed with check off too, since the return for that comes after this loop.
    for (const Levels::StateNode& n : a.graph.nodes)
        for (const Levels::Move& m : n.moves)
            if (m.outcome == Levels::MoveOutcome::Stuck)
                add({a.graph.TapsText(n.taps), a.graph.turners[static_cast<size_t>(m.turner)],
                     "the level does not come to rest within " + std::to_string(static_cast<int>(ScenePlayer::kRestLimit)) + " s of this tap"});
    if (!check) return a;
    UniqueNames(a.graph, a.broken);
    if (a.figures.minTaps < 0) add({"[start]", "level", "cannot be won without losing a life"});
    if (a.graph.complete && error.empty())
        for (double other : kFrameTimes) {
            // The graph at dt is already in hand. With the default dt that leaves four more
            // searches, each with a new player and no callback, so only their graphs are compared.
            if (other == dt) continue;
            ScenePlayer p2({target.name, target.list, target.number, other});
            std::string e2;
            Levels::MoveGraph g2 = Levels::Explore(p2, {}, e2);
            std::string diff = e2.empty() ? Levels::CompareGraphs(a.graph, g2) : e2;
            if (!diff.empty()) add({"[start]", "level", "the moves differ at " + FrameTimeName(other) + ": " + diff});
        }
    // A level with no stored solution breaks no rule by that.
    if (a.stored) StoredRules(a, a.broken);
    return a;
}
