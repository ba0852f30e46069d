// Cost of the frame loop: an empty frame, and 1,000 components with a per-frame operation.
// Report: ns per component call = (frame with components - empty frame) / 1,000.
#include "platform/core/Core.h"

#include <benchmark/benchmark.h>

namespace {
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
void BM_Frame1000Updates(benchmark::State& state) { RunFrames(state, 1000); }
}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_Frame1000Updates);
BENCHMARK_MAIN();
