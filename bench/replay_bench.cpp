// What replays cost. The trigonometry: our own Sin, Atan2 and Acos against the C library's
// (ratio ours / libc, measured in the same run). The recorder: a frame's recording (a press,
// the screen checked, the clock's step, the lines gathered and handed on) against an empty
// frame of the loop, with the heap allocations per recorded frame counted (goal: 0).
#include <cmath>
#include <cstdio>
#include <string>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "app/lib/Recording.h"
#include "platform/core/Core.h"
#include "platform/core/Mathf.h"

namespace {
double Input(int64_t i) { return -3.0 + 6.0 * double(i % 4096) / 4096.0; }

void BM_OursSin(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Mathf::Sin(Input(i++)));
}
void BM_LibcSin(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(std::sin(Input(i++)));
}
void BM_OursAtan2(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Mathf::Atan2(Input(i++), 0.75));
}
void BM_LibcAtan2(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(std::atan2(Input(i++), 0.75));
}
void BM_OursAcosf(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Mathf::Acos(float(Input(i++) / 3)));
}
void BM_LibcAcosf(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(std::acos(float(Input(i++) / 3)));
}

// Keeps the bytes, as a file would, without the disk's time.
class CountingSink final : public RecordingSink {
public:
    bool Write(std::string_view bytes) override {
        bytes_ += bytes.size();
        return true;
    }
    size_t bytes_ = 0;
};

void BM_EmptyFrame(benchmark::State& state) {
    Scene scene;
    FrameLoop loop(scene, std::make_unique<FixedClock>(1.0 / 60.0));
    for (auto _ : state) loop.RunFrame();
}

void BM_RecordedFrame(benchmark::State& state) {
    Scene scene;
    Screen::SetSize(1080, 1920);
    long allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // A fresh recorder now and then, so the bound of a recording is never reached.
        state.PauseTiming();
        auto recorder = std::make_unique<SessionRecorder>(std::make_unique<CountingSink>(), "bench", 1, 1.0 / 60.0);
        FrameLoop loop(scene, recorder->RecordClock(std::make_unique<FixedClock>(1.0 / 60.0)));
        long before = g_allocations.load();
        state.ResumeTiming();
        for (int f = 0; f < 1000; ++f) {
            if (f % 30 == 0) recorder->Press(f, {540.5f, 960.25f});
            recorder->BeforeFrame(f, 0);
            loop.RunFrame();
        }
        state.PauseTiming();
        allocations += g_allocations.load() - before;
        frames += 1000;
        recorder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(frames);
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
}
}  // namespace

BENCHMARK(BM_OursSin);
BENCHMARK(BM_LibcSin);
BENCHMARK(BM_OursAtan2);
BENCHMARK(BM_LibcAtan2);
BENCHMARK(BM_OursAcosf);
BENCHMARK(BM_LibcAcosf);
BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_RecordedFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const RatioReporter& r) {
        for (const char* f : {"Sin", "Atan2", "Acosf"}) {
            double ratio = r.Ratio(std::string("BM_Ours") + f, std::string("BM_Libc") + f);
            if (!std::isnan(ratio)) std::printf("ratio ours / C library, %s: %.2f\n", f, ratio);
        }
        // Microseconds per 1,000 recorded frames are nanoseconds per frame, the empty frame's unit.
        double recorded = r.Time("BM_RecordedFrame"), empty = r.Time("BM_EmptyFrame");
        if (!std::isnan(recorded) && empty > 0)
            std::printf("ratio recorded frame / empty frame: %.2f\n", recorded / empty);
    });
}
