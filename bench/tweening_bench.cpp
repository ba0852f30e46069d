// Per-frame costs of the tweening library and of the interface layout pass, each against
// a baseline doing the same visible work by hand in the same run.
//   TweenFrame/N    N objects, each kept scaling by a 0.5 s tween (a new one as each ends)
//   DirectFrame/N   baseline: the same N objects scaled by their own per-frame code
//   LayoutFrame/N   an overlay canvas over N rectangles (nested in panels of 10)
//   WalkFrame/N     baseline: the same N rectangles with no canvas, and a per-frame walk
//                   that finds each one's RectTransform and reads its position
// allocs_per_frame counts heap allocations inside the timed frames (should read 0).
#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "platform/core/Core.h"
#include "platform/tweening/Tweening.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {
constexpr int kWarmFrames = 90;  // long enough for every tween to have ended and restarted

// Swells and shrinks its object for ever, one tween at a time.
class Pulser final : public Component {
public:
    TweenHandle tween;
    bool up = true;
    void Update() override {
        if (tween.IsActive()) return;
        up = !up;
        float s = up ? 1.2f : 1.0f;
        tween = Tweening::LocalScaleTo(GetTransform(), {s, s, s}, 0.5f, Ease::InOutSine);
    }
};

// The baseline: the same motion written by the object's own per-frame code.
class HandPulser final : public Component {
public:
    double start = 0;
    bool up = true;
    void Update() override {
        double elapsed = Time::GameTime() - start;
        if (elapsed >= 0.5 - Time::kEpsilon) {
            up = !up;
            start = Time::GameTime();
            elapsed = 0;
        }
        float a = up ? 1.0f : 1.2f, b = up ? 1.2f : 1.0f;
        float e = Easing::Evaluate(Ease::InOutSine, float(elapsed / 0.5));
        float s = a + (b - a) * e;
        GetTransform()->SetLocalScale({s, s, s});
    }
};

template <class P>
void Pulsing(benchmark::State& state) {
    Scene scene;
    FrameLoop loop(scene, std::make_unique<FixedClock>(1.0 / 60.0));
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("Piece")->AddComponent<P>();
    for (int i = 0; i < kWarmFrames; ++i) loop.RunFrame();
    long before = g_allocations.load();
    for (auto _ : state) loop.RunFrame();
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(state.iterations());
}

void TweenFrame(benchmark::State& state) { Pulsing<Pulser>(state); }
void DirectFrame(benchmark::State& state) { Pulsing<HandPulser>(state); }

float g_sink = 0;

void Walk(Transform* t) {
    if (auto* rt = t->GetGameObject()->GetComponent<RectTransform>()) g_sink += rt->GetTransform()->localPosition().x;
    for (size_t i = 0; i < t->ChildCount(); ++i) Walk(t->GetChild(i));
}

void Rects(benchmark::State& state, bool withCanvas) {
    Scene scene;
    FrameLoop loop(scene, std::make_unique<FixedClock>(1.0 / 60.0));
    GameObject* root = GameObject::Create("Canvas");
    if (withCanvas)
        root->AddComponent<Canvas>();
    else
        scene.AddSystem(FramePhase::Input, [root] { Walk(root->GetTransform()); });
    Transform* panel = nullptr;
    for (int i = 0; i < state.range(0); ++i) {
        bool head = i % 10 == 0;
        auto* go = GameObject::Create("Rect", head ? root->GetTransform() : panel);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = {0.1f * float(i % 10), 0.2f};
        rt->anchorMax = {0.1f * float(i % 10) + 0.1f, 0.8f};
        rt->anchoredPosition = {float(i), 0};
        if (head) panel = go->GetTransform();
    }
    for (int i = 0; i < kWarmFrames; ++i) loop.RunFrame();
    long before = g_allocations.load();
    for (auto _ : state) loop.RunFrame();
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(state.iterations());
}

void LayoutFrame(benchmark::State& state) { Rects(state, true); }
void WalkFrame(benchmark::State& state) { Rects(state, false); }

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10, 100, 1000}) b->Arg(n);
}
BENCHMARK(TweenFrame)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectFrame)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayoutFrame)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(WalkFrame)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const RatioReporter& r) {
        std::printf("\nRatios against the baselines of this run (1: the same cost)\n");
        std::printf("%-8s %26s %26s\n", "objects", "TweenFrame / DirectFrame", "LayoutFrame / WalkFrame");
        for (int n : {10, 100, 1000}) {
            auto ratio = [&](const char* x, const char* y) { return r.Time(x, n) / r.Time(y, n); };
            std::printf("%-8d %26.3f %26.3f\n", n, ratio("TweenFrame", "DirectFrame"), ratio("LayoutFrame", "WalkFrame"));
        }
    });
}
