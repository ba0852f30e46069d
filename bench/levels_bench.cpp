// Cost of the level solver: one state of the breadth-first search (its replay from the
// level's start and every live turner's tap played to rest on the game's own frame loop),
// against one idle simulated frame of the same level in the same run (started, nothing
// moving). The level is the listed one with the most states.
// Report: ratio = BM_SolvePerState / BM_IdleFrame (idle frames a state costs) and the states
// the solver settles a second, printed after the table.
#include "RatioReporter.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/levels/LevelAnalysis.h"
#include "app/levels/LevelList.h"
#include "app/levels/ScenePlayer.h"
#include "game/levels/Solver.h"
#include "platform/assets/Resources.h"

namespace {
using Clock = std::chrono::steady_clock;

struct Chosen {
    PlayOptions options;
    int states = 0;
};

const Chosen& Level() {
    static const Chosen chosen = [] {
        Chosen c;
        LevelList list;
        std::string error;
        if (!ReadLevelList(Resources::DefaultRoot(), list, error)) return c;
        Resources::SetRoot(Resources::DefaultRoot());
        for (size_t i = 0; i < list.names.size(); ++i) {
            PlayOptions o{list.names[i], list.names, static_cast<int>(i) + 1};
            ScenePlayer player(o);
            int states = static_cast<int>(Levels::Explore(player, {}, error).nodes.size());
            if (states > c.states) c = {o, states};
        }
        std::printf("level: %s, %d states\n", c.options.levelName.c_str(), c.states);
        return c;
    }();
    return chosen;
}

void BM_SolvePerState(benchmark::State& state) {
    const Chosen& level = Level();
    if (level.states == 0) {
        state.SkipWithError("no listed level could be searched");
        return;
    }
    for (auto _ : state) {
        ScenePlayer player(level.options);
        std::string error;
        auto t0 = Clock::now();
        Levels::MoveGraph g = Levels::Explore(player, {}, error);
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!error.empty() || static_cast<int>(g.nodes.size()) != level.states) {
            state.SkipWithError("the search went otherwise than before");
            return;
        }
        state.SetIterationTime(t / level.states);
    }
    state.counters["states"] = level.states;
}

void BM_IdleFrame(benchmark::State& state) {
    const Chosen& level = Level();
    constexpr int kFrames = 60;
    for (auto _ : state) {
        ScenePlayer player(level.options);
        std::string error;
        if (!player.Reset(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto t0 = Clock::now();
        for (int f = 0; f < kFrames; ++f) player.IdleFrame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count() / kFrames);
    }
}
}  // namespace

BENCHMARK(BM_IdleFrame)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolvePerState)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const RatioReporter& r) {
        const double ratio = r.Ratio("BM_SolvePerState", "BM_IdleFrame");
        if (!std::isnan(ratio)) std::printf("ratio solve per state / idle frame: %.1f\n", ratio);
        const double perState = r.Time("BM_SolvePerState");  // microseconds
        if (perState > 0) std::printf("states per second: %.0f\n", 1e6 / perState);
    });
}
