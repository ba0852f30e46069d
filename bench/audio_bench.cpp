// Start-up cost of making the game's sounds, against filling the same number of samples
// with std::sin (the cheapest "synthesis" there is).
// Report: ratio = BM_SynthesizeGameSounds / BM_SineFillBaseline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/lib/GameSounds.h"

namespace {
size_t TotalSamples() {
    static const size_t total = [] {
        size_t n = 0;
        for (const auto& [name, clip] : GameSounds::SynthesizeAll()) n += static_cast<size_t>(clip->SampleCount());
        return n;
    }();
    return total;
}

void BM_SineFillBaseline(benchmark::State& state) {
    const size_t n = TotalSamples();
    for (auto _ : state) {
        std::vector<float> samples(n);
        for (size_t i = 0; i < n; ++i) samples[i] = std::sin(static_cast<float>(i) * 0.0627f);
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

void BM_SynthesizeGameSounds(benchmark::State& state) {
    for (auto _ : state) {
        auto bank = GameSounds::SynthesizeAll();
        benchmark::DoNotOptimize(bank);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(TotalSamples()));
}
}  // namespace

BENCHMARK(BM_SineFillBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthesizeGameSounds)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
