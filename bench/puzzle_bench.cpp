// Cost of one simulated frame of play (game logic plus collision detection) at the busiest
// moment of a level: in the chain of three roots, the blue arm swings into its socket,
// touching it, while the pink root's pieces swell and shrink away. Baseline, in the same
// run: an idle frame of the same level (started, nothing moving).
// Second pair: the idle frame of a level made here of a hundred copies of Level05 (300
// turners) against the idle frame of Level05 itself: what rests should cost nothing, so
// the ratio stays near 1 however large the level.
// Each iteration builds the game afresh, plays up to the window untimed, then times the
// window's frames; the reported time is per frame.
// Report: ratio = BM_BusiestFrame / BM_IdleFrame and BM_IdleFrameLevel05x100 /
// BM_IdleFrameLevel05, printed after the table. Counters: the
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
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <unistd.h>
#include <new>
#include <string>
#include <vector>

#include "app/lib/GameAudio.h"
#include "app/lib/MainScene.h"
#include "app/lib/TapTarget.h"
#include "game/puzzle/InputManager.h"
#include "game/puzzle/Root.h"
#include "platform/assets/Json.h"
#include "platform/assets/Resources.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kLevel = 8;          // Level07: three roots in a chain (places from 1, the tutorial first)
constexpr int kLevel05 = 6;        // Level05: two roots, three turners
constexpr int kCopies = 100;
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

    explicit Game(int level = kLevel) {
        auto store = std::make_unique<MemoryPrefsStore>();
        store->Set("level", level);
        Prefs::SetStore(std::move(store));
        Screen::SetSize(1080, 1920);
        Random::InitState(1);
        // Fresh data assets too, as each run of the game has: the sound descriptions keep
        // their last play on the game clock, which starts again at 0 in a new game.
        Resources::ClearCache();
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

// An assets folder that is the shipped one but for Level05, which holds kCopies copies of
// the shipped Level05 side by side, each under its own top object (the sockets' paths to
// their arms follow). Made once per run, removed at exit.
class CopiesFolder {
public:
    CopiesFolder() {
        namespace fs = std::filesystem;
        _source = Resources::Root();
        _path = fs::temp_directory_path() / ("rootswing-copies-" + std::to_string(::getpid()));
        fs::create_directories(_path / "Levels");
        for (const fs::directory_entry& e : fs::directory_iterator(_source)) {
            if (e.path().filename() == "Levels") continue;
            fs::create_directory_symlink(e.path(), _path / e.path().filename());
        }
        for (const fs::directory_entry& e : fs::directory_iterator(_source / "Levels"))
            if (e.path().filename() != "Level05.json") fs::create_symlink(e.path(), _path / "Levels" / e.path().filename());
        std::ifstream in(_source / "Levels" / "Level05.json");
        Json level = Json::parse(in, nullptr, false);
        if (level.is_discarded() || !level.contains("children")) return;
        Json copies = Json::array();
        for (int i = 0; i < kCopies; ++i) {
            const std::string name = "Copy" + std::to_string(i);
            Json children = level["children"];
            Retarget(children, name + "/");
            // A grid far enough apart that no copy reaches into another.
            copies.push_back({{"name", name},
                              {"position", {float(i % 10) * 12.0f, float(i / 10) * 12.0f, 0.0f}},
                              {"children", std::move(children)}});
        }
        level["children"] = std::move(copies);
        std::ofstream(_path / "Levels" / "Level05.json") << level.dump(1);
        _ok = true;
    }
    ~CopiesFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    bool Ok() const { return _ok; }
    // Switches loading to this folder while it lives.
    struct Use {
        explicit Use(const CopiesFolder& f) : _previous(Resources::Root()) { Resources::SetRoot(f._path, f._source); }
        ~Use() { Resources::SetRoot(_previous); }
        std::filesystem::path _previous;
    };

private:
    // Paths from the file's top ("after": {"arm": "Blue/Arm"}) now start at the copy's top.
    static void Retarget(Json& node, const std::string& prefix) {
        if (node.is_array()) {
            for (Json& n : node) Retarget(n, prefix);
        } else if (node.is_object()) {
            if (auto after = node.find("after"); after != node.end() && after->is_object() && after->contains("arm"))
                (*after)["arm"] = prefix + (*after)["arm"].get<std::string>();
            if (auto children = node.find("children"); children != node.end()) Retarget(*children, prefix);
        }
    }
    std::filesystem::path _source, _path;
    bool _ok = false;
};

void Setup() {
    static bool once = [] {
        GameAudio::RegisterGameSounds();
        return true;
    }();
    (void)once;
}

// Times frames [begin, end) of a fresh game of the level; per frame. roots: how many roots
// the level must stand with when idle (0: not checked).
void TimeWindow(benchmark::State& state, int begin, int end, bool busy, int level = kLevel, size_t roots = 0) {
    using Clock = std::chrono::steady_clock;
    Setup();
    long allocations = 0;
    double slowest = 0;
    for (auto _ : state) {
        Game g(level);
        g.RunUntil(begin, busy);
        if (roots) {
            InputManager* im = g.scene.FindObjectOfType<InputManager>();
            if (!im || im->roots.size() != roots || im->AnyTurnerMoving()) {
                state.SkipWithError("the level did not stand idle with all its roots");
                return;
            }
        }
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
void BM_IdleFrameLevel05(benchmark::State& state) { TimeWindow(state, kIdleBegin, kIdleBegin + 30, false, kLevel05, 2); }
void BM_IdleFrameLevel05x100(benchmark::State& state) {
    static CopiesFolder folder;
    if (!folder.Ok()) {
        state.SkipWithError("Level05 could not be read to copy");
        return;
    }
    CopiesFolder::Use use(folder);
    TimeWindow(state, kIdleBegin, kIdleBegin + 30, false, kLevel05, 2 * kCopies);
}

}  // namespace

BENCHMARK(BM_IdleFrame)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestFrame)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameLevel05)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
// Building a hundred copies takes a while: fewer games, the same 30 frames each.
BENCHMARK(BM_IdleFrameLevel05x100)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const RatioReporter& r) {
        const double ratio = r.Ratio("BM_BusiestFrame", "BM_IdleFrame");
        if (!std::isnan(ratio)) std::printf("ratio busiest frame / idle frame: %.2f\n", ratio);
        const double copies = r.Ratio("BM_IdleFrameLevel05x100", "BM_IdleFrameLevel05");
        if (!std::isnan(copies)) std::printf("ratio idle frame 100 x Level05 / Level05: %.2f\n", copies);
    });
}
