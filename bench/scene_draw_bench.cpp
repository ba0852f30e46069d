// Cost of building one frame's draw list from the game's scene at the busiest moment of
// play: the level with the most to draw, an arm in mid-swing and every particle system
// bursting. Baseline, in the same run: one simulator frame of that level in play (fixed
// clock, no drawing).
// Report: ratio = BM_BuildDrawList / BM_SimFrame, printed after the table. Counters: the
// list's items, the draw calls when it is drawn headless (when this build can), and heap
// allocations per build (0 once the list has grown).
#include "AllocationCounter.h"
#include "RatioReporter.h"
#include <benchmark/benchmark.h>

#include <atomic>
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
#include "game/flow/LevelManager.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/DrawList.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneDrawList.h"
#include "platform/ui/Button.h"

#ifdef RS_HAVE_HEADLESS_GL
#include "platform/render/gles/HeadlessRenderer.h"
#endif

// Counts every heap allocation of the program, to show that a steady build makes none.
// GCC takes the matching free() for a mismatch, as replacement operators must look.

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kStartFrame = 3;
constexpr int kTapFrame = 10;
constexpr int kMidSwingFrames = 21;  // 0.1 s before the swing, then half of its 0.5 s

size_t Items(const DrawList& list) { return list.Meshes().size() + list.Particles().size() + list.Ui().size(); }

const TypeInfo* TurnerType() { return TypeRegistry::Find("Turner"); }

GameObject* FirstTurner(const Scene& scene) {
    const TypeInfo* turner = TurnerType();
    if (!turner) return nullptr;
    GameObject* found = nullptr;
    auto visit = [&](auto& self, Transform* t) -> void {
        GameObject* go = t->GetGameObject();
        if (found || !go->ActiveInHierarchy()) return;
        for (const auto& c : go->Components())
            if (c->IsAlive() && c->GetType().IsA(*turner)) {
                found = go;
                return;
            }
        for (size_t i = 0; i < t->ChildCount(); ++i) self(self, t->GetChild(i));
    };
    for (Transform* root : scene.RootObjects()) visit(visit, root);
    return found;
}

// The game as the simulator runs it, at one level, brought to the busy moment.
struct Game {
    Scene scene;
    FrameLoop loop{scene, std::make_unique<FixedClock>(kDt)};
    SceneDrawList builder;
    DrawList list;

    explicit Game(int level) {
        auto store = std::make_unique<MemoryPrefsStore>();
        store->Set("level", level);
        Prefs::SetStore(std::move(store));
        Screen::SetSize(1080, 1920);
        Random::InitState(1);
        LoadMainScene();
        for (int frame = 0; frame < kTapFrame + kMidSwingFrames; ++frame) {
            if (frame == kStartFrame)
                if (Button* start = Button::FindPressable("StartButton")) start->Click();
            if (frame == kTapFrame)
                if (GameObject* turner = FirstTurner(scene))
                    if (auto p = TapTargetScreenPoint(*turner)) Input::InjectPointerDown(*p);
            loop.RunFrame();
        }
        std::vector<ParticleSystem*> systems;
        scene.FindObjectsOfType(systems);
        for (ParticleSystem* ps : systems) ps->Play(false);
        builder.Build(scene, list);
    }
};

// The level whose busy moment has the most to draw.
int BusiestLevel() {
    int best = 1;
    size_t most = 0;
    for (int level = 1, count = 1; level <= count; ++level) {
        Game game(level);
        if (const LevelManager* lm = game.scene.FindObjectOfType<LevelManager>())
            count = static_cast<int>(lm->_levelNames.size());
        size_t n = Items(game.list);
        if (n > most) {
            most = n;
            best = level;
        }
    }
    return best;
}

Game& TheGame() {
    static std::unique_ptr<Game> game = [] {
        GameAudio::RegisterGameSounds();
        int level = BusiestLevel();
        std::printf("busiest level: %d\n", level);
        return std::make_unique<Game>(level);
    }();
    return *game;
}

void BM_BuildDrawList(benchmark::State& state) {
    Game& g = TheGame();
    g.builder.Build(g.scene, g.list);  // warm: every buffer at its final size
    long before = g_allocations.load();
    for (auto _ : state) {
        g.builder.Build(g.scene, g.list);
        benchmark::DoNotOptimize(g.list.Meshes().data());
    }
    long allocations = g_allocations.load() - before;
    state.counters["meshes"] = static_cast<double>(g.list.Meshes().size());
    state.counters["particles"] = static_cast<double>(g.list.Particles().size());
    state.counters["ui_items"] = static_cast<double>(g.list.Ui().size());
    state.counters["allocs_per_build"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
#ifdef RS_HAVE_HEADLESS_GL
    HeadlessRenderer renderer;
    if (renderer.Render(g.list)) state.counters["draw_calls"] = renderer.LastStats().drawCalls;
#endif
}

void BM_SimFrame(benchmark::State& state) {
    Game& g = TheGame();
    for (auto _ : state) g.loop.RunFrame();
}

}  // namespace

// The build first: the frames that follow move the scene on from the busy moment.
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const RatioReporter& r) {
        const double ratio = r.Ratio("BM_BuildDrawList", "BM_SimFrame");
        if (!std::isnan(ratio)) std::printf("ratio draw-list build / simulator frame: %.2f\n", ratio);
    });
}
