// The kit's tween scheduler, stepping 64,000 (and 4,000) undelayed float tweens of one duration.
//   GroupRun        all of them in one group run (one sequence, one wait per step)
//   SingleRuns      baseline: the same tweens, one single run (one sequence) each
//   CreateSchedule  making one float tween through its shortcut and queueing it
//   GroupRunCurve   one group run of 64,000 on a non-linear curve (Bounce: four keys), on
//                   two curves taken in turn, against the same run on the linear curve
// One benchmark iteration is one frame; one item is one tween step, so items_per_second is
// the stepping rate and ns_per_step its inverse. allocs_per_frame counts heap allocations
// inside the timed frames, where nothing is created (should read 0). The summary at the end
// gives GroupRun as a ratio of SingleRuns from the same run.
#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "kit/tween/ValueTweeners.h"
#include "kit/tween/ZestTween.h"
#include "platform/core/Core.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {
using namespace Zestworks;

constexpr float kDuration = 1000;  // long enough never to end while measured

// A scene with the scheduler set up and one owner for the tweens' value callbacks, which
// write each value to a slot of their own (the owner check is part of a real callback).
struct World {
    explicit World(int n, bool ownedCallbacks = true) : sinks(size_t(n)), owned(ownedCallbacks) {
        GameObject* go = GameObject::Create("ZestTween");
        go->SetActive(false);
        zt = go->AddComponent<ZestTween>();
        zt->curves = std::make_shared<ZestCurves>();
        go->SetActive(true);
        owner = GameObject::Create("Owner");
    }
    Scene scene;
    FrameLoop loop{scene, std::make_unique<FixedClock>(1.0 / 60.0)};
    ZestTween* zt = nullptr;
    GameObject* owner = nullptr;
    std::vector<float> sinks;
    bool owned;
    ValueCallback<float> Sink(int i) {
        float* slot = &sinks[i];
        auto write = [slot](float v) { *slot = v; };
        return owned ? ValueCallback<float>::Lambda(owner, write) : ValueCallback<float>::Free(write);
    }
};

void MeasureFrames(benchmark::State& state, World& w, int n) {
    for (int i = 0; i < 8; ++i) w.loop.RunFrame();  // the waits' lists reach their size
    const long before = g_allocations.load();
    for (auto _ : state) w.loop.RunFrame();
    const long allocs = g_allocations.load() - before;
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_step"] = benchmark::Counter(double(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
    benchmark::DoNotOptimize(w.sinks.data());
}

void BM_GroupRun(benchmark::State& state) {
    const int n = int(state.range(0));
    World w(n, state.range(1) != 0);
    for (int i = 0; i < n; ++i) ZestTween::TweenFloat(0, 1, kDuration, w.Sink(i));
    w.loop.RunFrame();  // the pass starts one group run for all of them
    if (Sequences::RunningCount() != 1) state.SkipWithError("expected one group run");
    MeasureFrames(state, w, n);
}

void BM_SingleRuns(benchmark::State& state) {
    const int n = int(state.range(0));
    World w(n, state.range(1) != 0);
    for (int i = 0; i < n; ++i) {
        auto t = std::make_shared<FloatTween>(w.Sink(i), 0, 1);
        w.zt->StartCoroutine(w.zt->SingleTween(kDuration, t));
    }
    if (Sequences::RunningCount() != size_t(n)) state.SkipWithError("expected one run per tween");
    MeasureFrames(state, w, n);
}

void BM_CreateSchedule(benchmark::State& state) {
    World w(1024);
    constexpr int kBatch = 1024;
    long allocs = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(ZestTween::TweenFloat(0, 1, 0.5f, w.Sink(i)));
        allocs += g_allocations.load() - before;
        state.PauseTiming();
        w.zt->Refresh();  // drops the queue, so every batch starts from the same table
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["ns_per_tween"] = benchmark::Counter(double(state.iterations()) * kBatch,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_tween"] = double(allocs) / (double(state.iterations()) * kBatch);
}

// Which curves the tweens of BM_GroupRunCurve ease on.
enum CurveCase { kLinear = 0, kBounce = 1, kBounceAndPunch = 2 };

void BM_GroupRunCurve(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto which = CurveCase(state.range(1));
    World w(n);
    for (int i = 0; i < n; ++i) {
        auto t = ZestTween::TweenFloat(0, 1, kDuration, w.Sink(i));
        if (which == kBounce || (which == kBounceAndPunch && i % 2 == 0)) t->SetCurve(ZestCurves::Bounce);
        else if (which == kBounceAndPunch) t->SetCurve(ZestCurves::Punch);
    }
    w.loop.RunFrame();
    if (Sequences::RunningCount() != 1) state.SkipWithError("expected one group run");
    MeasureFrames(state, w, n);
}

// Arguments: tweens, whether their value callbacks have an owner (checked for life at every
// call, as the game's are). 64,000 is the figure the goal is set for; 4,000 (about 1 MB of
// tweeners) shows a step's cost when they stay in the cache; unowned callbacks show the
// scheduler's own share.
BENCHMARK(BM_GroupRun)->Args({4000, 1})->Args({64000, 1})->Args({64000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleRuns)->Args({4000, 1})->Args({64000, 1})->Args({64000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateSchedule)->Unit(benchmark::kMicrosecond);
// Arguments: tweens, CurveCase.
BENCHMARK(BM_GroupRunCurve)
    ->Args({64000, kLinear})
    ->Args({64000, kBounce})
    ->Args({64000, kBounceAndPunch})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const RatioReporter& r) {
        std::printf("\nPer tween step, against the baseline of this run (ratio below 1: cheaper)\n");
        std::printf("%-8s %-10s %12s %12s %22s\n", "tweens", "callbacks", "group ns", "single ns",
                    "GroupRun / SingleRuns");
        const std::pair<int, int> rows[] = {{4000, 1}, {64000, 1}, {64000, 0}};
        for (auto [n, owned] : rows) {
            const std::string args = "/" + std::to_string(n) + "/" + std::to_string(owned);
            // Microseconds per frame over the tweens stepped in it.
            const double group = r.Time("BM_GroupRun" + args) * 1000 / n;
            const double single = r.Time("BM_SingleRuns" + args) * 1000 / n;
            std::printf("%-8d %-10s %12.2f %12.2f %22.3f\n", n, owned ? "owned" : "unowned", group, single,
                        group / single);
        }
        std::printf("Goal: at most 10 ns per step in a group run of 64000.\n");
        std::printf("Creating and scheduling one tween: %.1f ns\n", r.Time("BM_CreateSchedule") * 1000 / 1024);

        std::printf("\nGroup run of 64000 on a non-linear curve, against the same run on the linear curve\n");
        std::printf("%-16s %12s %22s\n", "curve", "ns per step", "curve / linear");
        const double linear = r.Time("BM_GroupRunCurve/64000/0") * 1000 / 64000;
        const std::pair<int, const char*> curves[] = {{kLinear, "linear"}, {kBounce, "Bounce"},
                                                      {kBounceAndPunch, "Bounce, Punch"}};
        for (auto [which, name] : curves) {
            const double ns = r.Time("BM_GroupRunCurve/64000/" + std::to_string(which)) * 1000 / 64000;
            std::printf("%-16s %12.2f %22.3f\n", name, ns, ns / linear);
        }
        std::printf("Goal: a non-linear curve at most 1.2 times the linear one, under 5 ns per step.\n");
    });
}
