#pragma once
// A scene for the meta screens on a clock of 1/64 s a frame: a set-up tween scheduler, an
// audio player whose library clicks with "buttonPress", fresh in-memory settings, and one
// trace of what the screens did: effects ("sound NAME"), soundtrack starts and stops
// ("music on"/"music off"), hub raises ("event NAME") and analytics calls ("analytics CALL").
#include <gtest/gtest.h>
#include "tests/support/TraceProbe.h"
#include "tests/support/LogCapture.h"

#include <memory>
#include <string>
#include <vector>

#include "game/flow/EventManager.h"
#include "kit/audio/ZestAudio.h"
#include "kit/tween/ZestCurves.h"
#include "kit/tween/ZestTween.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Core.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"

namespace meta_test {

inline constexpr double kDt = 1.0 / 64.0;

// A description with one short clip and no cooldown, so that repeats within a frame count.
inline std::shared_ptr<ZestWorks::ZestSoundClip> Sound(const std::string& name) {
    auto s = std::make_shared<ZestWorks::ZestSoundClip>();
    s->name = name;
    s->cooldown = 0;
    s->clips = {AudioClip::Create(name + "_1", std::vector<float>(64, 0.25f), 1000)};
    return s;
}

class MetaFixture : public testing::Test {
protected:
    TraceProbe probe;
    MetaFixture() {
        Prefs::SetStore(std::make_unique<MemoryPrefsStore>());
        AudioSystem::SetDevice(nullptr);
        EventManager::Clear();
        probe.onSound = [this](std::string_view n) { trace.push_back("sound " + std::string(n)); };
        probe.onMusic = [this](bool on) { trace.push_back(on ? "music on" : "music off"); };
        probe.onEvent = [this](std::string_view e) { trace.push_back("event " + std::string(e)); };
        probe.onAnalytics = [this](std::string_view call, std::optional<int>) {
            trace.push_back("analytics " + std::string(call));
        };
    }
    ~MetaFixture() override {
        probe.onSound = nullptr;
        probe.onMusic = nullptr;
        probe.onEvent = nullptr;
        probe.onAnalytics = nullptr;
        Analytics::SetPrivacyHandler({});
        EventManager::Clear();
        ZestWorks::ZestAudio::lib = std::make_shared<ZestWorks::AudioLibrary>();
        Prefs::SetStore(nullptr);
    }

    // The services, set up as a scene load does; call after presetting settings.
    void StartServices(bool withSoundtrack = false) {
        GameObject* go = GameObject::Create("Services");
        go->SetActive(false);
        auto* zt = go->AddComponent<Zestworks::ZestTween>();
        zt->curves = std::make_shared<Zestworks::ZestCurves>();
        audio = go->AddComponent<ZestWorks::ZestAudio>();
        if (withSoundtrack) {
            audio->defaultSoundtrack = std::make_shared<ZestWorks::ZestMusicClip>();
            audio->defaultSoundtrack->name = "MainTheme";
            audio->defaultSoundtrack->clip = AudioClip::Create("music", std::vector<float>(640, 0.1f), 1000);
        }
        {
            LogCapture quiet;  // the player's library is handed over below, not authored
            go->SetActive(true);
        }
        library->buttonPress = Sound("buttonPress");
        ZestWorks::ZestAudio::lib = library;
        trace.clear();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    // Runs frames until the game clock reads at least t.
    void RunUntil(double t) {
        while (loop.NextFrame() == 0 || Time::GameTime() < t - 1e-9) loop.RunFrame();
    }

    Scene scene;
    FrameLoop loop{scene, std::make_unique<FixedClock>(kDt)};
    std::shared_ptr<ZestWorks::AudioLibrary> library = std::make_shared<ZestWorks::AudioLibrary>();
    ZestWorks::ZestAudio* audio = nullptr;
    std::vector<std::string> trace;
};

}  // namespace meta_test
