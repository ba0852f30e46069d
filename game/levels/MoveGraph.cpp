/*
 * Works out a level's figures from its move graph, without playing the level. Analyse first
 * searches backwards from the winning moves for each node's distance to a win; the next-tap table,
 * the sample solution and the count of shortest wins follow from those distances. The random
 * tapper's chance is a separate linear system for each number of lives, solved from one life
 * upwards. CompareGraphs sets two graphs side by side by node number.
 */
#include "MoveGraph.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace Levels {
namespace {
// Ignored is left out because such a tap starts no swing, so counting it could only lengthen a
// win.
bool CrashFree(MoveOutcome o) { return o == MoveOutcome::Move || o == MoveOutcome::Seat || o == MoveOutcome::Win; }

// Fewest crash-free taps from each node to a win (-1: none), by a breadth-first search
// backwards from the winning moves.
std::vector<int> DistanceToWin(const MoveGraph& g) {
    size_t n = g.nodes.size();
    // Reversed edges: into[v] lists the nodes with a crash-free move to v. If node 0 moves to node
    // 1 and node 1 can win at once, node 1 gets 1 and node 0 then gets 2. A duplicate entry does
    // no harm, since a distance is set only once.
    std::vector<std::vector<int>> into(n);
    std::vector<int> dist(n, -1);
    std::deque<int> queue;
    for (size_t i = 0; i < n; ++i)
        for (const Move& m : g.nodes[i].moves) {
            if (m.outcome == MoveOutcome::Win && dist[i] < 0) {
                dist[i] = 1;
                queue.push_back(static_cast<int>(i));
            } else if (CrashFree(m.outcome) && m.to >= 0) {
                into[static_cast<size_t>(m.to)].push_back(static_cast<int>(i));
            }
        }
    // Nodes one tap from a win went in first; the queue stays ordered by distance.
    while (!queue.empty()) {
        int v = queue.front();
        queue.pop_front();
        for (int u : into[static_cast<size_t>(v)])
            if (dist[static_cast<size_t>(u)] < 0) {
                dist[static_cast<size_t>(u)] = dist[static_cast<size_t>(v)] + 1;
                queue.push_back(u);
            }
    }
    return dist;
}

// Solves a x = b in place (a square, row-major) by elimination with partial pivoting.
void Solve(std::vector<double>& a, std::vector<double>& b, size_t n) {
    for (size_t c = 0; c < n; ++c) {
        size_t p = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r * n + c]) > std::fabs(a[p * n + c])) p = r;
        if (std::fabs(a[p * n + c]) < 1e-300) continue;  // cannot happen: every row kept reaches an exit
        if (p != c) {
            for (size_t k = 0; k < n; ++k) std::swap(a[c * n + k], a[p * n + k]);
            std::swap(b[c], b[p]);
        }
        // Each pass clears column c in the rows above the pivot as well as below, so the matrix
        // ends up diagonal and the last loop needs one division per row, with no back
        // substitution.
        for (size_t r = 0; r < n; ++r) {
            if (r == c || a[r * n + c] == 0) continue;
            double f = a[r * n + c] / a[c * n + c];
            for (size_t k = c; k < n; ++k) a[r * n + k] -= f * a[c * n + k];
            b[r] -= f * b[c];
        }
    }
    for (size_t c = 0; c < n; ++c) b[c] = a[c * n + c] != 0 ? b[c] / a[c * n + c] : 0;
}
}  // namespace

const char* OutcomeName(MoveOutcome o) {
    switch (o) {
        case MoveOutcome::Move: return "move";
        case MoveOutcome::Seat: return "seat";
        case MoveOutcome::Crash: return "crash";
        case MoveOutcome::Ignored: return "ignored";
        case MoveOutcome::Win: return "win";
        case MoveOutcome::Stuck: return "stuck";
    }
    return "?";
}

std::string MoveGraph::TapsText(const std::vector<int>& taps) const {
    if (taps.empty()) return "[start]";
    std::string s = "[";
    for (size_t i = 0; i < taps.size(); ++i) s += (i ? ", " : "") + turners[static_cast<size_t>(taps[i])];
    return s + "]";
}

double RandomWinChance(const MoveGraph& g) {
    const size_t n = g.nodes.size();
    if (n == 0 || g.lives < 1) return 0;
    // chance[l][v]: the chance to win from node v with l lives left.
    std::vector<std::vector<double>> chance(static_cast<size_t>(g.lives) + 1, std::vector<double>(n, 0));
    // Lives go upwards because a tap that costs lives reads the chances already solved for fewer.
    // Moves that cost none may form loops, so the nodes at one count of lives are solved together.
    for (int l = 1; l <= g.lives; ++l) {
        std::vector<double>& x = chance[static_cast<size_t>(l)];
        // x = A x + b over the moves that keep l lives; the rest go into b.
        std::vector<std::vector<std::pair<int, double>>> stay(n);
        std::vector<double> b(n, 0);
        for (size_t v = 0; v < n; ++v) {
            const auto& moves = g.nodes[v].moves;
            if (moves.empty()) continue;
            // Each listed move weighs the same, ignored taps included. With one winning turner and
            // one ignored, x = 0.5 + 0.5x, so the chance is 1: the tapper simply tries again.
            double p = 1.0 / static_cast<double>(moves.size());
            for (const Move& m : moves) {
                if (m.outcome == MoveOutcome::Win) b[v] += p;
                else if (m.outcome == MoveOutcome::Stuck || m.to < 0) continue;
                else if (m.livesLost > 0) {
                    // A crash that costs all the lives left, or more, adds nothing: with l = 1 and
                    // two lives lost, left is -1, and the test also keeps that from being used as
                    // an index.
                    int left = l - m.livesLost;
                    if (left > 0) b[v] += p * chance[static_cast<size_t>(left)][static_cast<size_t>(m.to)];
                } else stay[v].push_back({m.to, p});
            }
        }
        // Only nodes that can reach some chance of winning take part; the others never win,
        // and leaving them out keeps the system regular (a closed loop of moves has no exit).
        std::vector<char> alive(n, 0);
        std::vector<std::vector<int>> into(n);
        std::deque<int> queue;
        for (size_t v = 0; v < n; ++v) {
            for (auto [to, p] : stay[v]) into[static_cast<size_t>(to)].push_back(static_cast<int>(v));
            if (b[v] > 0) {
                alive[v] = 1;
                queue.push_back(static_cast<int>(v));
            }
        }
        while (!queue.empty()) {
            int v = queue.front();
            queue.pop_front();
            for (int u : into[static_cast<size_t>(v)])
                if (!alive[static_cast<size_t>(u)]) {
                    alive[static_cast<size_t>(u)] = 1;
                    queue.push_back(u);
                }
        }
        // Maps nodes to rows of the smaller system: if nodes 0 and 2 of three are alive, they take
        // rows 0 and 1.
        std::vector<int> index(n, -1);
        size_t m = 0;
        for (size_t v = 0; v < n; ++v)
            if (alive[v]) index[v] = static_cast<int>(m++);
        std::vector<double> a(m * m, 0), rhs(m, 0);
        for (size_t v = 0; v < n; ++v) {
            if (!alive[v]) continue;
            size_t r = static_cast<size_t>(index[v]);
            // The row says x[v] minus the sum of p * x[to] equals b[v]. The terms must accumulate
            // in place: a move back to v itself lowers the diagonal, and two moves to one node add
            // up.
            a[r * m + r] += 1;
            rhs[r] = b[v];
            for (auto [to, p] : stay[v])
                if (alive[static_cast<size_t>(to)]) a[r * m + static_cast<size_t>(index[static_cast<size_t>(to)])] -= p;
        }
        Solve(a, rhs, m);
        // Clamping removes rounding just outside 0 to 1; nodes left out keep the 0 they began
        // with.
        for (size_t v = 0; v < n; ++v)
            if (alive[v]) x[v] = std::clamp(rhs[static_cast<size_t>(index[v])], 0.0, 1.0);
    }
    return chance[static_cast<size_t>(g.lives)][0];
}

LevelFigures Analyse(const MoveGraph& g) {
    LevelFigures f;
    f.states = static_cast<int>(g.nodes.size());
    if (g.nodes.empty()) return f;
    f.distanceToWin = DistanceToWin(g);
    for (size_t v = 0; v < g.nodes.size(); ++v) {
        int d = f.distanceToWin[v];
        if (d < 0) {
            ++f.deadEnds;
            continue;
        }
        // The first turner, in file order, that starts a shortest crash-free win.
        for (const Move& m : g.nodes[v].moves) {
            // A node at distance 3 needs a move to a node at 2, so following the table brings the
            // win one tap nearer each time.
            bool shortest = (m.outcome == MoveOutcome::Win && d == 1) ||
                            (CrashFree(m.outcome) && m.to >= 0 && f.distanceToWin[static_cast<size_t>(m.to)] == d - 1);
            if (shortest) {
                f.nextTaps.push_back({g.nodes[v].key, g.turners[static_cast<size_t>(m.turner)]});
                break;
            }
        }
    }
    f.minTaps = f.distanceToWin[0];
    if (f.minTaps > 0) {
        // Walks the table from the start. Each tap lowers the distance by one, so every node
        // visited has an entry for find_if to find. The winning move has no target and leaves v as
        // it is, but by then the solution has its minTaps names and the loop ends.
        for (size_t v = 0; f.solution.size() < static_cast<size_t>(f.minTaps);) {
            const std::string& name = std::find_if(f.nextTaps.begin(), f.nextTaps.end(), [&](auto& e) {
                                          return e.first == g.nodes[v].key;
                                      })->second;
            f.solution.push_back(name);
            for (const Move& m : g.nodes[v].moves)
                if (g.turners[static_cast<size_t>(m.turner)] == name) {
                    if (m.to >= 0) v = static_cast<size_t>(m.to);
                    break;
                }
        }
        // Shortest crash-free wins, counted over the layers of the distance to a win.
        std::vector<long long> ways(g.nodes.size(), -1);
        // Memoised, with -1 for not yet counted. The recursion ends because each step goes to a
        // smaller distance. Two turners leading to the same next node count as two solutions,
        // since the tap sequences differ.
        auto count = [&](auto&& self, size_t v) -> long long {
            if (ways[v] >= 0) return ways[v];
            long long w = 0;
            int d = f.distanceToWin[v];
            for (const Move& m : g.nodes[v].moves) {
                if (m.outcome == MoveOutcome::Win && d == 1) ++w;
                else if (CrashFree(m.outcome) && m.to >= 0 && d > 1 && f.distanceToWin[static_cast<size_t>(m.to)] == d - 1)
                    w += self(self, static_cast<size_t>(m.to));
            }
            return ways[v] = w;
        };
        f.minimalSolutions = count(count, 0);
    }
    for (const Move& m : g.nodes[0].moves)
        if (m.outcome == MoveOutcome::Crash) f.crashMovesAtStart.push_back(g.turners[static_cast<size_t>(m.turner)]);
    f.randomWinChance = RandomWinChance(g);
    // Every turner once, in file order; crashes cost lives, a turner already gone is skipped.
    int v = 0, lives = g.lives;
    // v turns -1 after a win, a stuck level or the last life, which ends the walk. A turner with
    // no move in the present node matches nothing, and v stays.
    for (size_t t = 0; t < g.turners.size() && v >= 0; ++t) {
        for (const Move& m : g.nodes[static_cast<size_t>(v)].moves) {
            if (m.turner != static_cast<int>(t)) continue;
            if (m.outcome == MoveOutcome::Win) f.fileOrderWins = true;
            lives -= m.livesLost;
            v = m.outcome == MoveOutcome::Win || lives <= 0 ? -1 : m.to;
            break;
        }
    }
    return f;
}

// Searches that agree number their states alike, so the same number must carry the same key, and
// the targets of moves can be compared as plain indices.
std::string CompareGraphs(const MoveGraph& a, const MoveGraph& b) {
    size_t n = std::min(a.nodes.size(), b.nodes.size());
    for (size_t v = 0; v < n; ++v) {
        const StateNode& x = a.nodes[v];
        const StateNode& y = b.nodes[v];
        if (x.key != y.key) return "state " + a.TapsText(x.taps) + " is \"" + x.key + "\" against \"" + y.key + "\"";
        for (size_t i = 0; i < std::max(x.moves.size(), y.moves.size()); ++i) {
            if (i >= x.moves.size() || i >= y.moves.size() || x.moves[i].turner != y.moves[i].turner)
                return "state " + a.TapsText(x.taps) + ": the turners in play differ";
            const Move& p = x.moves[i];
            const Move& q = y.moves[i];
            if (p.outcome != q.outcome || p.to != q.to || p.livesLost != q.livesLost) {
                std::string name = a.turners[static_cast<size_t>(p.turner)];
                auto what = [](const MoveGraph& g, const Move& m) {
                    std::string s = OutcomeName(m.outcome);
                    if (m.to >= 0) s += " to \"" + g.nodes[static_cast<size_t>(m.to)].key + "\"";
                    if (m.livesLost > 1) s += " (" + std::to_string(m.livesLost) + " lives)";
                    return s;
                };
                return "state " + a.TapsText(x.taps) + ": tap " + name + ": " + what(a, p) + " against " + what(b, q);
            }
        }
    }
    if (a.nodes.size() != b.nodes.size())
        return std::to_string(a.nodes.size()) + " states against " + std::to_string(b.nodes.size());
    return "";
}
}  // namespace Levels
