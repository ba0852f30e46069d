// Cost of the audio player in the frame loop.
//   EmptyFrame       baseline: a frame of a scene with nothing in it
//   IdlePlayerFrame  a frame with the audio player set up and its soundtrack looping
//   EffectFrame      a frame in which one effect starts (its source lives 0.12 s, so about
//                    eight overlap in steady play)
// The summary gives each as a ratio of EmptyFrame from the same run; allocs_per_frame counts
// heap allocations inside the timed loop (IdlePlayerFrame should read 0).
#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "kit/audio/ZestAudio.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Core.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

namespace {
using namespace ZestWorks;

std::shared_ptr<AudioClip> Clip(const char* name, double seconds) {
    const int rate = 1000;
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * rate), 0.25f), rate);
}

// A scene with an audio player whose soundtrack loops; effect is played once per frame
// when asked.
void RunFrames(benchmark::State& state, bool withPlayer, bool effectEachFrame) {
    Prefs::SetStore(std::make_unique<MemoryPrefsStore>());
    AudioSystem::SetDevice(nullptr);
    Scene scene;
    FrameLoop loop(scene, std::make_unique<FixedClock>(1.0 / 60.0));
    auto effect = std::make_shared<ZestSoundClip>();
    effect->name = "hit";
    effect->clips = {Clip("hit_1", 0.1)};
    effect->cooldown = 0;
    if (withPlayer) {
        // The player is built without its authored library; its complaint is not news here.
        const int quiet = Log::AddSink([](const LogLine&) {});
        GameObject* go = GameObject::Create("ZestAudio");
        go->SetActive(false);
        auto* player = go->AddComponent<ZestAudio>();
        auto music = std::make_shared<ZestMusicClip>();
        music->clip = Clip("music_main", 4.0);
        player->defaultSoundtrack = music;
        go->SetActive(true);
        Log::RemoveSink(quiet);
    }
    for (int i = 0; i < 120; ++i) {  // past the first frames and any growth of the frame's lists
        if (effectEachFrame) ZestAudio::Play(effect);
        loop.RunFrame();
    }
    const long before = g_allocations.load();
    for (auto _ : state) {
        if (effectEachFrame) ZestAudio::Play(effect);
        loop.RunFrame();
    }
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(state.iterations());
}

void EmptyFrame(benchmark::State& state) { RunFrames(state, false, false); }
void IdlePlayerFrame(benchmark::State& state) { RunFrames(state, true, false); }
void EffectFrame(benchmark::State& state) { RunFrames(state, true, true); }
}  // namespace

BENCHMARK(EmptyFrame);
BENCHMARK(IdlePlayerFrame);
BENCHMARK(EffectFrame);

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, [](const RatioReporter& r) {
        std::printf("\nRatios against EmptyFrame of this run\n");
        std::printf("IdlePlayerFrame / EmptyFrame %8.3f\n", r.Ratio("IdlePlayerFrame", "EmptyFrame"));
        std::printf("EffectFrame / EmptyFrame     %8.3f\n", r.Ratio("EffectFrame", "EmptyFrame"));
    });
}
