/*
 * Builds a small running game flow for tests and logs what it does, frame by frame. The
 * constructor prepares the global state first: preferences, an empty event hub, level files on
 * disk, the resource root and the tween service. Build then creates the level manager, the state
 * manager and their panels, and must come before LiveName. Frames moves the game on, while the
 * probe callbacks add a row for each event or analytics call, which a test compares with the rows
 * it expects. The destructor undoes the hooks and the root.
 */
#pragma once
// A scene with the game-flow pieces and fixture levels "L1".."Ln" in a temporary assets
// root; records hub raises and analytics calls with their frames.
#include "game/flow/EventManager.h"
#include "tests/support/TraceProbe.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "kit/audio/ZestAudio.h"
#include "kit/tween/ZestCurves.h"
#include "kit/tween/ZestTween.h"
#include "platform/analytics/Analytics.h"
#include "platform/assets/Resources.h"
#include "platform/core/Core.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct FlowRow {
    int frame;
    std::string what;
    // Memberwise equality lets a test compare a whole list of rows at once; PrintTo makes a
    // mismatch readable in the gtest output.
    bool operator==(const FlowRow&) const = default;
    friend void PrintTo(const FlowRow& r, std::ostream* os) { *os << "{" << r.frame << ", " << r.what << "}"; }
};

class FlowFixture {
public:
    TraceProbe probe;
    Scene scene;
    // Holds a reference to scene, so scene has to be declared before it. The clock is fixed at
    // 1/60 s, which keeps frame numbers independent of the machine's speed.
    FrameLoop loop{scene, std::make_unique<FixedClock>(1.0 / 60.0)};
    std::vector<FlowRow> rows;
    GameObject* services = nullptr;
    LevelManager* levels = nullptr;
    GameStateManager* gsm = nullptr;
    TextLabel* label = nullptr;
    GameObject *pregame = nullptr, *win = nullptr, *fail = nullptr;
    std::filesystem::path root;

    // Fixture levels: count files "L1".."L<count>"; settings preset before set-up.
    explicit FlowFixture(int levelFiles, std::vector<std::pair<std::string, int>> settings = {}) {
        // The store goes in before the settings are written, so they land in memory and not in a
        // store left from earlier.
        Prefs::SetStore(std::make_unique<MemoryPrefsStore>());
        for (auto& [k, v] : settings) Prefs::SetInt(k, v);
        EventManager::Clear();
        // The fixture's own address is part of the name, so two fixtures alive in one process get
        // different folders.
        root = std::filesystem::temp_directory_path() /
               ("rs-flow-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(root / "Levels");
        for (int i = 1; i <= levelFiles; ++i) {
            std::ofstream(root / "Levels" / ("L" + std::to_string(i) + ".json"))
                << R"({"name": "L)" << i << R"(", "components": [{"type": "LevelController"}]})";
        }
        Resources::SetRoot(root);
        // Both callbacks capture this, so the destructor clears them before the members go. An
        // analytics call with a level is logged as the call, a space and the number; without one,
        // as the call alone.
        probe.onEvent = [this](std::string_view e) { rows.push_back({Time::FrameCount(), std::string(e)}); };
        probe.onAnalytics = ([this](std::string_view call, std::optional<int> level) {
            rows.push_back({Time::FrameCount(), std::string(call) + (level ? " " + std::to_string(*level) : "")});
        });
        services = GameObject::Create("Services");
        services->SetActive(false);  // its set-up (Refresh) needs the curves in place
        services->AddComponent<Zestworks::ZestTween>()->curves = std::make_shared<Zestworks::ZestCurves>();
        services->SetActive(true);
        ZestWorks::ZestAudio::lib = nullptr;  // no sound library: the flow plays nothing
    }
    ~FlowFixture() {
        probe.onEvent = nullptr;
        probe.onAnalytics = nullptr;
        EventManager::Clear();
        Resources::SetRoot(Resources::DefaultRoot());
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static std::vector<std::string> Names(int n) {
        std::vector<std::string> v;
        for (int i = 1; i <= n; ++i) v.push_back("L" + std::to_string(i));
        return v;
    }

    // The game objects as the main scene has them, set up in one go.
    void Build(int names, int loopLevel, bool buildInPregame = true, bool returnToPregame = false,
               bool testMode = false) {
        auto* holder = GameObject::Create("Holder");
        // Kept inactive while the children are made, so the components find their fields filled in
        // when their set-up runs.
        holder->SetActive(false);
        auto* labelObj = GameObject::Create("LevelText", holder->GetTransform());
        label = labelObj->AddComponent<TextLabel>();
        label->SetText("Level {0}");
        pregame = GameObject::Create("Pregame", holder->GetTransform());
        win = GameObject::Create("Win", holder->GetTransform());
        // Switched off on its own, as fail is below, so it stays hidden when the holder becomes
        // active.
        win->SetActive(false);
        fail = GameObject::Create("Fail", holder->GetTransform());
        fail->SetActive(false);
        auto* lmObj = GameObject::Create("LevelManager", holder->GetTransform());
        levels = lmObj->AddComponent<LevelManager>();
        levels->levelText = label;
        levels->_levelNames = Names(names);
        levels->_loopLevelNumber = loopLevel;
        levels->_isTestMode = testMode;
        auto* gsmObj = GameObject::Create("GameStateManager", holder->GetTransform());
        gsm = gsmObj->AddComponent<GameStateManager>();
        gsm->levelManager = levels;
        gsm->pregame = pregame;
        gsm->win = win;
        gsm->fail = fail;
        gsm->buildLevelInPregame = buildInPregame;
        gsm->alwaysReturnToPregame = returnToPregame;
        holder->SetActive(true);  // set-up of everything, as a scene load does
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    void ClearRows() { rows.clear(); }
    // Gives an empty string when no level is live, so a test can compare names without a null
    // check.
    std::string LiveName() const {
        LevelController* c = levels->CurrentLevel();
        return c ? c->GetGameObjectName() : "";
    }
};
