// Cost of one simulated frame of play (game logic plus collision detection) at the busiest
// moment of a level: in the chain of three roots, the blue arm swings into its socket,
// touching it, while the pink root's pieces swell and shrink away. Baseline, in the same
// run: an idle frame of the same level (started, nothing moving).
// Each iteration builds the game afresh, plays up to the window untimed, then times the
// window's frames; the reported time is per frame.
// Report: ratio = BM_BusiestFrame / BM_IdleFrame, printed after the table. Counters: the
// slowest frame of the window (mean over iterations), and heap allocations per frame in the
// window (the swell's end starts each piece's shrink there; the seat plays a sound).
#include "AllocationCounter.h"
#include "RatioReporter.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/lib/GameAudio.h"
#include "app/lib/MainScene.h"
#include "app/lib/TapTarget.h"
#include "game/puzzle/InputManager.h"
#include "game/puzzle/Root.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kLevel = 5;          // Level04: three roots in a chain
constexpr int kStartFrame = 3;     // the start button
constexpr int kFirstTap = 12;      // P1: the pink root seats and dissolves
constexpr int kSecondTap = 54;     // B1, once the first swing has released input
constexpr int kWindowBegin = kSecondTap + 7;  // the blue swing has started
constexpr int kWindowEnd = kSecondTap + 36;   // and has ended
constexpr int kIdleBegin = 60;  // a second into a level left alone

void Tap(Scene& scene, const char* name) {
    if (GameObject* go = scene.Find(name))
        if (auto p = TapTargetScreenPoint(*go)) Input::InjectPointerDown(*p);
}

struct Game {
    Scene scene;
    FrameLoop loop{scene, std::make_unique<FixedClock>(kDt)};

    Game() {
        auto store = std::make_unique<MemoryPrefsStore>();
        store->Set("level", kLevel);
        Prefs::SetStore(std::move(store));
        Screen::SetSize(1080, 1920);
        Random::InitState(1);
        LoadMainScene();
    }
    // Runs frames up to (not including) `frame`: the start press and, when asked, the taps.
    void RunUntil(int frame, bool taps) {
        while (loop.NextFrame() < frame) {
            int f = loop.NextFrame();
            if (f == kStartFrame)
                if (Button* start = Button::FindPressable("StartButton")) start->Click();
            if (taps && f == kFirstTap) Tap(scene, "P1");
            if (taps && f == kSecondTap) Tap(scene, "B1");
            loop.RunFrame();
        }
    }
};

void Setup() {
    static bool once = [] {
        GameAudio::RegisterGameSounds();
        return true;
    }();
    (void)once;
}

// Times frames [begin, end) of a fresh game; per frame.
void TimeWindow(benchmark::State& state, int begin, int end, bool busy) {
    using Clock = std::chrono::steady_clock;
    Setup();
    long allocations = 0;
    double slowest = 0;
    for (auto _ : state) {
        Game g;
        g.RunUntil(begin, busy);
        if (busy) {
            // The moment this measures: a root dissolving and a swing under way.
            InputManager* im = g.scene.FindObjectOfType<InputManager>();
            if (!im || im->roots.size() != 2 || !im->AnyTurnerMoving()) {
                state.SkipWithError("the level did not reach its busiest moment");
                return;
            }
        }
        long before = g_allocations.load();
        double total = 0, worst = 0;
        for (int f = begin; f < end; ++f) {
            auto t0 = Clock::now();
            g.loop.RunFrame();
            double t = std::chrono::duration<double>(Clock::now() - t0).count();
            total += t;
            worst = std::max(worst, t);
        }
        allocations += g_allocations.load() - before;
        slowest += worst;
        state.SetIterationTime(total / (end - begin));
    }
    state.counters["slowest_us"] = slowest * 1e6 / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * (end - begin));
}

void BM_IdleFrame(benchmark::State& state) { TimeWindow(state, kIdleBegin, kIdleBegin + 30, false); }
void BM_BusiestFrame(benchmark::State& state) { TimeWindow(state, kWindowBegin, kWindowEnd, true); }

}  // namespace

BENCHMARK(BM_IdleFrame)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestFrame)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const RatioReporter& r) {
        const double ratio = r.Ratio("BM_BusiestFrame", "BM_IdleFrame");
        if (!std::isnan(ratio)) std::printf("ratio busiest frame / idle frame: %.2f\n", ratio);
    });
}
