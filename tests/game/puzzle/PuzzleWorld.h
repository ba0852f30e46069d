#pragma once
// The game as the main scene has it, around one level: camera, tween scheduler, audio
// player, lives panel, hit effect, level manager and game state machine, on a fixed clock.
// The level is either a template of the shipped assets (by its place in the level list) or
// one built in code (LevelBuilder.h), copied as the test level. Records hub raises, sounds
// and life-panel texts with their game times, and scripts taps by object name.
#include "app/levels/LevelList.h"
#include "game/flow/EventManager.h"
#include "tests/support/TraceProbe.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/puzzle/InputManager.h"
#include "game/puzzle/LifeSystem.h"
#include "game/puzzle/ParticleManager.h"
#include "game/puzzle/Root.h"
#include "game/puzzle/Turner.h"
#include "kit/audio/AudioLibrary.h"
#include "kit/audio/ZestAudio.h"
#include "kit/tween/ZestCurves.h"
#include "kit/tween/ZestTween.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "tests/platform/core/SetAssetField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace puzzle_test {

// The main scene's level list and loop level: adding a level needs no change here.
inline const LevelList kLevelList = [] {
    LevelList list;
    std::string error;
    ReadLevelList(Resources::DefaultRoot(), list, error);
    return list;
}();
inline const std::vector<std::string>& kLevelNames = kLevelList.names;
inline const int kLoopLevelNumber = kLevelList.loopLevelNumber;

struct Stamp {
    double time;
    std::string what;
};

struct WorldOptions {
    double dt = 1.0 / 60.0;
    int infiniteLevel = 1;  // "level_inf"
    int levelNumber = 1;    // "level": which entry of the list is built
    uint64_t seed = 1;
    float cameraSize = 10;  // the camera's size before a level sets its own
};

class PuzzleWorld {
public:
    TraceProbe probe;
    // In-code levels: build the level under `prototype` before calling Boot.
    explicit PuzzleWorld(WorldOptions o = {}) : options(o), loop(scene, std::make_unique<FixedClock>(o.dt)) {
        Prefs::SetStore(std::make_unique<MemoryPrefsStore>());
        Prefs::SetInt("level_inf", o.infiniteLevel);
        Prefs::SetInt("level", o.levelNumber);
        Random::InitState(o.seed);
        EventManager::Clear();
        probe.onEvent = [this](std::string_view e) { events.push_back({Time::GameTime(), std::string(e)}); };
        AudioSystem::SetDevice(nullptr);
        probe.onSound = [this](std::string_view n) { sounds.push_back({Time::GameTime(), std::string(n)}); };
        probe.onText = [this](const GameObject& o, std::string_view v) {
            if (o.GetComponent<TextLabel>() == lifeText) lifeTexts.push_back({Time::GameTime(), std::string(v)});
        };
        Resources::SetRoot(Resources::DefaultRoot());
        Screen::SetSize(1080, 1920);
        Screen::SetPixelsPerDp(1);
        RegisterClips();

        prototype = GameObject::Create("Prototype");
        prototype->SetActive(false);
    }
    ~PuzzleWorld() {
        probe.onEvent = nullptr;
        probe.onSound = nullptr;
        probe.onText = nullptr;
        EventManager::Clear();
        Prefs::SetStore(nullptr);
    }

    // The shipped main scene, playing the level that "level" names.
    void BootMainScene() {
        ASSERT_TRUE(Resources::LoadScene("Scenes/Main"));
        camera = Camera::Main();
        gsm = GameStateManager::Instance();
        ASSERT_NE(gsm, nullptr);
        levels = gsm->levelManager.Get();
        pregame = gsm->pregame.Get();
        win = gsm->win.Get();
        fail = gsm->fail.Get();
        lives = LifeSystem::instance.Get();
        ASSERT_NE(lives, nullptr);
        lifeText = lives->lifeUIText.Get();
        panelImage = lives->lifeCountCanvas->GetGameObject()->GetComponent<Image>();
        GameObject* hit = scene.Find("ParticleManager/HitParticle");
        ASSERT_NE(hit, nullptr);
        particles = hit->GetComponent<ParticleSystem>();
        Frames(2);  // the level is built behind the pregame panel
    }

    // The services and flow, set up together; testLevel: the level built in code is played.
    void Boot(bool testLevel) {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->GetTransform()->SetPosition({0, 0, -20});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = options.cameraSize;

        GameObject* holder = GameObject::Create("Holder");
        holder->SetActive(false);
        Transform* h = holder->GetTransform();

        GameObject* services = GameObject::Create("Services", h);
        services->AddComponent<EventManager>();
        services->AddComponent<Zestworks::ZestTween>()->curves = std::make_shared<Zestworks::ZestCurves>();
        auto lib = Resources::LoadAsset<ZestWorks::AudioLibrary>("Audio/AudioLibrary");
        audio = services->AddComponent<ZestWorks::ZestAudio>();
        SetAssetField(audio, "_lib", lib);

        GameObject* panel = GameObject::Create("LifePanel", h);
        panelImage = panel->AddComponent<Image>();
        panelImage->color = kPanelColor;
        panel->GetTransform()->SetLocalScale(kPanelScale);
        lifeText = GameObject::Create("LifeText", panel->GetTransform())->AddComponent<TextLabel>();
        lives = panel->AddComponent<LifeSystem>();
        lives->lifeCountCanvas = panel->GetTransform();
        lives->lifeUIText = lifeText;
        lives->alertColor = kAlertColor;

        GameObject* pm = GameObject::Create("ParticleManager", h);
        particles = GameObject::Create("HitParticle", pm->GetTransform())->AddComponent<ParticleSystem>();
        pm->AddComponent<ParticleManager>()->hitParticle = particles;

        pregame = GameObject::Create("Pregame", h);
        win = GameObject::Create("Win", h);
        win->SetActive(false);
        fail = GameObject::Create("Fail", h);
        fail->SetActive(false);
        GameObject* flow = GameObject::Create("GameStateManager", h);
        levels = flow->AddComponent<LevelManager>();
        levels->_levelNames = kLevelNames;
        levels->_loopLevelNumber = kLoopLevelNumber;
        levels->_isTestMode = testLevel;
        gsm = flow->AddComponent<GameStateManager>();
        gsm->levelManager = levels;
        gsm->pregame = pregame;
        gsm->win = win;
        gsm->fail = fail;
        if (testLevel) {
            // The level manager takes a level it finds in the scene as the test level; placed
            // after it, the level is put away before its own set-up would run.
            while (prototype->GetTransform()->ChildCount() > 0)
                prototype->GetTransform()->GetChild(0)->SetParent(h, false);
        }
        holder->SetActive(true);
        Frames(2);  // the level is built behind the pregame panel
    }

    // Presses start and runs until the level has started.
    void StartLevel() {
        gsm->StartLevel();
        RunUntil([this] { return Raised("OnLevelStarted"); }, 10);
        startTime = Time::GameTime();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    // Runs frames until the condition holds (checked after each frame) or `seconds` pass.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        double end = Time::GameTime() + seconds;
        do {
            loop.RunFrame();
            if (done()) return true;
        } while (Time::GameTime() < end - 1e-9);
        return false;
    }
    // Runs frames until the game clock reads at least t (seconds since the level start).
    void RunTo(double t) {
        while (loop.NextFrame() == 0 || Time::GameTime() < startTime + t - 1e-9) loop.RunFrame();
    }
    void RunFor(double seconds) { RunTo(Time::GameTime() - startTime + seconds); }
    double Now() const { return Time::GameTime() - startTime; }

    // A press where the camera sees the object's tap collider (its first enabled box
    // collider), counted in the next frame.
    void TapObject(const std::string& name) {
        GameObject* go = scene.Find(name);
        ASSERT_NE(go, nullptr) << name;
        TapAt(go->GetTransform()->position(), go);
    }
    void TapAt(Vector3 world, const GameObject* go = nullptr) {
        if (go)
            for (auto& c : go->Components())
                if (auto* box = dynamic_cast<BoxCollider*>(c.get()); box && box->IsAlive() && box->IsEnabled()) {
                    world = box->WorldCenter();
                    break;
                }
        Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        Input::InjectPointerDown({s.x, s.y});
    }

    // Taps now: the press is read in the frame this runs. Returns that frame's time.
    double TapNow(const std::string& name) {
        TapObject(name);
        loop.RunFrame();
        return Now();
    }
    // Runs frames until the condition holds; the time (since the level start) it first
    // held, or -1 after `seconds`.
    double When(const std::function<bool()>& done, double seconds = 3) {
        return RunUntil(done, seconds) ? Now() : -1;
    }

    struct Tap {
        double time;  // seconds after the level start
        std::string object;
    };
    // Taps each object at its time, then runs until the level is won or failed (or `limit`
    // seconds after the last tap). Before each tap `beforeTap` may check the level.
    void Play(const std::vector<Tap>& taps, double limit = 3,
              const std::function<void(const Tap&)>& beforeTap = nullptr) {
        for (const Tap& t : taps) {
            // Injected before the frame whose clock first reaches the tap time.
            while (Time::GameTime() + options.dt < startTime + t.time - 1e-9) loop.RunFrame();
            if (beforeTap) beforeTap(t);
            TapObject(t.object);
            loop.RunFrame();
        }
        RunUntil([this] { return Raised("OnLevelCompleted") || Raised("OnLevelFailed"); }, limit);
    }

    bool Raised(const std::string& e) const { return Count(events, e) > 0; }
    static int Count(const std::vector<Stamp>& v, const std::string& what) {
        int n = 0;
        for (auto& s : v) n += s.what == what;
        return n;
    }
    // Game time (since the level start) of the first entry, or -1.
    double FirstTime(const std::vector<Stamp>& v, const std::string& what) const {
        for (auto& s : v)
            if (s.what == what) return s.time - startTime;
        return -1;
    }
    InputManager* Level() const { return scene.FindObjectOfType<InputManager>(); }
    Turner* FindTurner(const std::string& name) const {
        GameObject* go = scene.Find(name);
        return go ? go->GetComponent<Turner>() : nullptr;
    }

    static constexpr Color kPanelColor{0.95f, 0.42f, 0.45f, 1};
    static constexpr Color kAlertColor{1, 0, 0, 1};
    static constexpr Vector3 kPanelScale{1, 1, 1};

    WorldOptions options;
    Scene scene;
    FrameLoop loop;
    Camera* camera = nullptr;
    GameObject* prototype = nullptr;
    ZestWorks::ZestAudio* audio = nullptr;
    LifeSystem* lives = nullptr;
    TextLabel* lifeText = nullptr;
    Image* panelImage = nullptr;
    ParticleSystem* particles = nullptr;
    LevelManager* levels = nullptr;
    GameStateManager* gsm = nullptr;
    GameObject *pregame = nullptr, *win = nullptr, *fail = nullptr;
    std::vector<Stamp> events, sounds, lifeTexts;
    double startTime = 0;

private:
    // The shipped descriptions name the game's synthesised clips; a short silent stand-in
    // under each name is enough to hear which effect played.
    static void RegisterClips() {
        auto standIn = [](const AudioClipRef& c) {
            if (!AudioClips::Find(c.name))
                AudioClips::Register(c.name, AudioClip::Create(c.name, std::vector<float>(64, 0.0f), 44100));
        };
        for (const char* name : {"buttonPress", "hit", "rotate", "turnBack", "plug", "destroy", "win", "fail", "pop",
                                 "coinGain", "coinSpend", "notEnough"})
            if (auto s = Resources::LoadAsset<ZestWorks::ZestSoundClip>(std::string("Audio/Sounds/") + name))
                for (const AudioClipRef& c : s->clips) standIn(c);
        if (auto music = Resources::LoadAsset<ZestWorks::ZestMusicClip>("Audio/Music/MainTheme")) standIn(music->clip);
    }
};

}  // namespace puzzle_test
