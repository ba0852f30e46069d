// Cost of one headless frame: building and drawing 200 meshes and 30 interface items
// (10 of them text), against drawing an empty list (clear only) in the same run. Both
// wait for the picture (glFinish), so the software rasteriser's work is counted.
// Report: ratio = BM_FullFrame / BM_EmptyFrame, printed after the table; the counters
// give the draw calls and heap allocations per frame (0 in steady play).
#include "AllocationCounter.h"
#include "RatioReporter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#ifdef RS_HAVE_HEADLESS_GL
#include "platform/render/DrawList.h"
#include "platform/render/Mesh.h"
#include "platform/render/gles/HeadlessRenderer.h"
#endif

// Counts every heap allocation of the program, to show that steady frames make none.
// GCC takes the matching free() for a mismatch, as replacement operators must look.

#ifdef RS_HAVE_HEADLESS_GL
namespace {

constexpr int Width = 540, Height = 960;

HeadlessRenderer& Renderer() {
    static HeadlessRenderer renderer;
    return renderer;
}

void BuildScene(DrawList& list, int frame) {
    list.Clear();
    const MeshKind kinds[] = {MeshKind::Pipe, MeshKind::Joint, MeshKind::RootBody, MeshKind::SocketRing,
                              MeshKind::Sphere, MeshKind::Box};
    const Color palette[] = {{0.98f, 0.78f, 0.30f, 1}, {0.42f, 0.66f, 0.98f, 1}, {0.55f, 0.85f, 0.55f, 1},
                             {0.96f, 0.52f, 0.66f, 1}};
    for (int i = 0; i < 200; ++i) {
        float x = -5 + static_cast<float>(i % 10) * 1.1f, y = -9 + static_cast<float>(i / 10) * 0.9f;
        Quaternion turn = Quaternion::Euler(static_cast<float>((frame + i) % 360), 0, 0);
        list.AddMesh(Mesh::Get(kinds[i % 6]), Matrix4x4::TRS({x, y, 0}, turn, {0.8f, 0.5f, 0.5f}),
                     palette[i % 4]);
    }
    for (int i = 0; i < 10; ++i)
        list.AddRect({20.0f + static_cast<float>(i) * 50, 40, 44, 44}, {1, 1, 1, 0.9f}, 12);
    for (int i = 0; i < 5; ++i) list.AddCircle({40.0f + static_cast<float>(i) * 100, 120}, 18, {0.3f, 0.3f, 0.5f, 1});
    for (int i = 0; i < 4; ++i) list.AddSoftSpot({100.0f + static_cast<float>(i) * 110, 300}, 60, {1, 1, 0.8f, 0.6f});
    list.AddHand({270, 420}, 130, frame % 60 < 30, 10);
    static const char* labels[] = {"Level 12", "ON", "OFF", "NEXT", "Retry", "LEVEL COMPLETE!", "\u2665 3",
                                   "You reached level 13", "1250", "Tap the joint"};
    for (int i = 0; i < 10; ++i)
        list.AddText(labels[i], ScreenRect{0, 500.0f + static_cast<float>(i) * 40, Width, 36}, 28,
                     {0.3f, 0.3f, 0.42f, 1}, TextAlign::Center, i % 2 == 0);
}

void RunFrames(benchmark::State& state, bool full) {
    DrawList list;
    list.screenWidth = Width;
    list.screenHeight = Height;
    HeadlessRenderer& renderer = Renderer();
    int frame = 0;
    // Warm up: contexts, uploads and every buffer's final size.
    for (int i = 0; i < 3; ++i) {
        if (full) BuildScene(list, frame++);
        if (!renderer.Render(list)) {
            state.SkipWithError(("no headless GL: " + renderer.FailureReason()).c_str());
            return;
        }
    }
    long before = g_allocations.load();
    for (auto _ : state) {
        if (full) BuildScene(list, frame++);
        renderer.Render(list);
    }
    long allocations = g_allocations.load() - before;
    state.counters["draw_calls"] = renderer.LastStats().drawCalls;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_FullFrame(benchmark::State& state) { RunFrames(state, true); }

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const RatioReporter& r) {
        const double ratio = r.Ratio("BM_FullFrame", "BM_EmptyFrame");
        if (!std::isnan(ratio)) std::printf("ratio full/empty frame: %.2f\n", ratio);
    });
}
#else
int main() {
    std::printf("render_bench: built without the GL ES back end; nothing to measure\n");
    return 0;
}
#endif
