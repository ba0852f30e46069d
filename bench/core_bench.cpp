// Cost of the frame loop: an empty frame, and 1,000 components with a per-frame operation.
// The summary gives ns per component call = (frame with components - empty frame) / 1,000,
// both from the same run.
#include "RatioReporter.h"
#include "platform/core/Core.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
constexpr int kComponents = 1000;

struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

void RunFrames(benchmark::State& state, int components) {
    Scene scene;
    FrameLoop loop(scene, std::make_unique<FixedClock>(1.0 / 60.0));
    for (int i = 0; i < components; ++i) GameObject::Create("T")->AddComponent<Ticker>();
    loop.RunFrame();
    for (auto _ : state) loop.RunFrame();
    state.SetItemsProcessed(state.iterations() * std::max(components, 1));
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, 0); }
void BM_Frame1000Updates(benchmark::State& state) { RunFrames(state, kComponents); }
}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_Frame1000Updates);

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const RatioReporter& r) {
        const double empty = r.Time("BM_EmptyFrame");
        const double full = r.Time("BM_Frame1000Updates");
        std::printf("\nFrame loop, from this run\n");
        std::printf("empty frame %.1f ns, frame with %d per-frame components %.1f ns\n", empty, kComponents, full);
        std::printf("per component call: %.2f ns\n", (full - empty) / kComponents);
    });
}
