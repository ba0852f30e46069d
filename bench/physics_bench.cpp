// Collision world costs on a level-like scene: resting pipes on a grid in the screen plane
// and one moving body, an arm of 20 boxes turning about a pivot through them.
//   Step/N          one world step (20 boxes set, contacts found, events written)
//   StepBrute/N     baseline: every moving box against every resting box, bounds first
//   Ray/N           one ray cast straight into the screen, any layer
//   RayBrute/N      baseline: the exact ray test against every collider
//   EmptyStep/N     a step with no moving body
//   Turn30/N        a step after the arm turned 30 degrees, tested where it ends (no sweep)
//   SweptTurn30/N   the same step with the turn said, so the arm is tested along its arc
//   Turn6/N, SweptTurn6/N  the same at 6 degrees a step, what a swing turns at 60 Hz
// The summary at the end gives each cost as a ratio of its baseline from the same run;
// allocs_per_step counts heap allocations inside the timed loop (should read 0).
#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/BoxContact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayBox.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kArmBoxes = 20;
constexpr int kSteps = 1000;
constexpr float kSpacing = 1.2f;

// Our own generator, so the scene is the same with every toolchain.
struct Lcg {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    float Next01() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return float(double(s >> 40) / double(1ull << 24));
    }
};

// The turns a step of the Turn benchmarks takes, in degrees; each divides 360.
constexpr float kTurns[] = {30, 6};
const Vector3 kPivot{0.6f, 0.6f, 0};

struct Scene {
    PhysicsWorld world;
    BodyId body;
    std::vector<std::vector<OrientedBox>> turnPoses[2];  // per kTurns: [pose][box], that turn apart
    std::vector<ColliderId> resting;
    std::vector<OrientedBox> restingBoxes;
    std::vector<ColliderId> arm;
    std::vector<std::vector<OrientedBox>> armPath;  // [step][box]
    std::vector<Vector3> rayOrigins;
    float width = 0, height = 0;
};

Scene& GetScene(int n) {
    static std::map<int, Scene> scenes;
    auto it = scenes.find(n);
    if (it != scenes.end()) return it->second;
    Scene& s = scenes[n];
    Lcg rng;
    const int cols = int(std::ceil(std::sqrt(double(n) * 4.0 / 3.0)));
    const int rows = (n + cols - 1) / cols;
    s.width = float(cols) * kSpacing;
    s.height = float(rows) * kSpacing;
    s.world.Reserve(n + kArmBoxes);
    for (int i = 0; i < n; ++i) {
        const int c = i % cols, r = i / cols;
        Vector3 p{float(c) * kSpacing - s.width / 2 + (rng.Next01() - 0.5f) * 0.2f,
                  float(r) * kSpacing - s.height / 2 + (rng.Next01() - 0.5f) * 0.2f, 0};
        const float turn = 45.0f * float(int(rng.Next01() * 4));
        OrientedBox box = OrientedBox::FromCollider(
            {}, {0.9f, 0.3f, 0.3f}, Matrix4x4::TRS(p, Quaternion::Euler(0, 0, turn), Vector3::One()));
        int layer = i % 10 == 0 ? PhysicsLayers::Target : (i % 7 == 0 ? PhysicsLayers::Tap : PhysicsLayers::Static);
        s.resting.push_back(s.world.CreateCollider(box, layer));
        s.restingBoxes.push_back(box);
    }
    // The arm turns once about the scene's centre over the 1,000 steps.
    auto armAt = [](float degrees) {
        std::vector<OrientedBox> boxes;
        Matrix4x4 pivot = Matrix4x4::TRS(kPivot, Quaternion::Euler(0, 0, degrees), Vector3::One());
        for (int b = 0; b < kArmBoxes; ++b)
            boxes.push_back(OrientedBox::FromCollider(
                {}, {0.5f, 0.25f, 0.25f},
                pivot * Matrix4x4::TRS({0.25f + 0.5f * float(b), 0, 0}, Quaternion::Identity(), Vector3::One())));
        return boxes;
    };
    for (int step = 0; step < kSteps; ++step) s.armPath.push_back(armAt(360.0f * float(step) / kSteps));
    for (int t = 0; t < 2; ++t)
        for (int pose = 0; pose * kTurns[t] < 360; ++pose) s.turnPoses[t].push_back(armAt(kTurns[t] * float(pose)));
    s.body = s.world.CreateBody();
    for (int b = 0; b < kArmBoxes; ++b)
        s.arm.push_back(s.world.CreateCollider(s.armPath[0][size_t(b)], PhysicsLayers::Dynamic, s.body));
    for (int i = 0; i < 1024; ++i)
        s.rayOrigins.push_back({(rng.Next01() - 0.5f) * s.width, (rng.Next01() - 0.5f) * s.height, -50});
    return s;
}

void SetArm(Scene& s, int step) {
    const auto& boxes = s.armPath[size_t(step % kSteps)];
    for (int b = 0; b < kArmBoxes; ++b) s.world.SetBox(s.arm[size_t(b)], boxes[size_t(b)]);
}

void Step(benchmark::State& state) {
    Scene& s = GetScene(int(state.range(0)));
    // Warm: one full turn, so every buffer has reached its size.
    for (int i = 0; i < kSteps; ++i) {
        SetArm(s, i);
        s.world.Step();
    }
    int step = 0;
    size_t events = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        SetArm(s, step++);
        auto ev = s.world.Step();
        events += ev.size();
        benchmark::DoNotOptimize(ev.data());
    }
    const long allocs = g_allocations.load() - before;
    state.counters["allocs_per_step"] = double(allocs) / double(state.iterations());
    state.counters["events_per_step"] = double(events) / double(state.iterations());
}

// Steps of kTurns[turn] degrees each, the turn said to the world or not.
void TurnSteps(benchmark::State& state, int turn, bool said) {
    Scene& s = GetScene(int(state.range(0)));
    const auto& poses = s.turnPoses[turn];
    auto stepTo = [&](int pose) {
        const auto& boxes = poses[size_t(pose) % poses.size()];
        for (int b = 0; b < kArmBoxes; ++b) s.world.SetBox(s.arm[size_t(b)], boxes[size_t(b)]);
        if (said) s.world.SetBodyTurn(s.body, kPivot, {0, 0, 1}, kTurns[turn]);
        return s.world.Step();
    };
    for (int i = 0; i < 2 * int(poses.size()); ++i) stepTo(i);  // warm
    int pose = 0;
    size_t events = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        auto ev = stepTo(pose++);
        events += ev.size();
        benchmark::DoNotOptimize(ev.data());
    }
    state.counters["allocs_per_step"] = double(g_allocations.load() - before) / double(state.iterations());
    state.counters["events_per_step"] = double(events) / double(state.iterations());
}
void Turn30(benchmark::State& state) { TurnSteps(state, 0, false); }
void SweptTurn30(benchmark::State& state) { TurnSteps(state, 0, true); }
void Turn6(benchmark::State& state) { TurnSteps(state, 1, false); }
void SweptTurn6(benchmark::State& state) { TurnSteps(state, 1, true); }

void StepBrute(benchmark::State& state) {
    Scene& s = GetScene(int(state.range(0)));
    std::vector<Aabb> restBounds;
    for (const OrientedBox& b : s.restingBoxes) restBounds.push_back(b.Bounds());
    int step = 0;
    size_t touching = 0;
    for (auto _ : state) {
        const auto& boxes = s.armPath[size_t(step++ % kSteps)];
        for (const OrientedBox& m : boxes) {
            const Aabb mb = m.Bounds();
            for (size_t r = 0; r < restBounds.size(); ++r)
                if (mb.Overlaps(restBounds[r]) && BoxesTouch(m, s.restingBoxes[r])) ++touching;
        }
        benchmark::DoNotOptimize(touching);
    }
}

void Ray(benchmark::State& state) {
    Scene& s = GetScene(int(state.range(0)));
    SetArm(s, 0);
    s.world.Step();
    size_t i = 0, hits = 0;
    RaycastHit hit;
    const long before = g_allocations.load();
    for (auto _ : state) {
        hits += s.world.RayCast(s.rayOrigins[i++ & 1023], {0, 0, 1}, 500, LayerMask::Everything(), hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocs_per_ray"] = double(g_allocations.load() - before) / double(state.iterations());
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
}

void RayBrute(benchmark::State& state) {
    Scene& s = GetScene(int(state.range(0)));
    SetArm(s, 0);
    size_t i = 0;
    for (auto _ : state) {
        const Vector3 o = s.rayOrigins[i++ & 1023];
        float best = 1e30f, d = 0;
        for (const OrientedBox& b : s.restingBoxes)
            if (RayBox(b, o, {0, 0, 1}, 500, d) && d < best) best = d;
        for (ColliderId a : s.arm)
            if (RayBox(s.world.Box(a), o, {0, 0, 1}, 500, d) && d < best) best = d;
        benchmark::DoNotOptimize(best);
    }
}

void EmptyStep(benchmark::State& state) {
    static std::map<int, PhysicsWorld> worlds;
    const int n = int(state.range(0));
    PhysicsWorld& w = worlds[n];
    if (w.ColliderCount() == 0) {
        for (const OrientedBox& b : GetScene(n).restingBoxes) w.CreateCollider(b, PhysicsLayers::Static);
        w.Step();
    }
    for (auto _ : state) benchmark::DoNotOptimize(w.Step().data());
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : {300, 1000, 3000}) b->Arg(n);
}

BENCHMARK(Step)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepBrute)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ray)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(RayBrute)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyStep)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Turn30)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweptTurn30)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Turn6)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweptTurn6)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const RatioReporter& r) {
        std::printf("\nRatios against the baselines of this run (below 1: cheaper)\n");
        std::printf("%-8s %22s %22s %22s\n", "boxes", "Step / StepBrute", "Ray / RayBrute", "EmptyStep / Step");
        for (int n : {300, 1000, 3000}) {
            auto ratio = [&](const char* x, const char* y) { return r.Time(x, n) / r.Time(y, n); };
            std::printf("%-8d %22.3f %22.3f %22.3f\n", n, ratio("Step", "StepBrute"), ratio("Ray", "RayBrute"),
                        ratio("EmptyStep", "Step"));
        }
        std::printf("\nA step after a 30 degree turn, swept along the arc, against the same step unswept\n");
        std::printf("%-8s %14s %14s %14s %22s\n", "boxes", "Step (us)", "Turn30 (us)", "Swept (us)", "SweptTurn30 / Turn30");
        for (int n : {300, 1000, 3000})
            std::printf("%-8d %14.2f %14.2f %14.2f %22.3f\n", n, r.Time("Step", n), r.Time("Turn30", n),
                        r.Time("SweptTurn30", n), r.Time("SweptTurn30", n) / r.Time("Turn30", n));
        std::printf("\nThe same at 6 degrees a step\n");
        std::printf("%-8s %14s %14s %22s\n", "boxes", "Turn6 (us)", "Swept (us)", "SweptTurn6 / Turn6");
        for (int n : {300, 1000, 3000})
            std::printf("%-8d %14.2f %14.2f %22.3f\n", n, r.Time("Turn6", n), r.Time("SweptTurn6", n),
                        r.Time("SweptTurn6", n) / r.Time("Turn6", n));
        std::printf("SweptTurn30 / Step (a small unswept step): 300: %.3f, 3000: %.3f\n",
                    r.Time("SweptTurn30", 300) / r.Time("Step", 300), r.Time("SweptTurn30", 3000) / r.Time("Step", 3000));
        auto growth = [&](const char* x) { return r.Time(x, 3000) / r.Time(x, 300); };
        std::printf("Growth from 300 to 3,000 boxes (10x): Step %.2fx, StepBrute %.2fx, Ray %.2fx, RayBrute %.2fx\n",
                    growth("Step"), growth("StepBrute"), growth("Ray"), growth("RayBrute"));
    });
}
