// One full road through the simulator: pregame, start, a forced finish, restart; the
// trace's timeline lines checked one by one against the expected frames.
#include "app/lib/Simulator.h"
#include "tests/support/LogCapture.h"
#include "game/flow/GameStateManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// The repository's scene, curves and sounds, with stand-in levels under the scene's level names.
fs::path MakeAssets() {
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    fs::path root = fs::temp_directory_path() / ("rs-road-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, because the copies below
    // fail on files that already exist.
    fs::remove_all(root);
    fs::create_directories(root);
    fs::path repo = fs::path(RS_SOURCE_DIR) / "assets";
    for (const char* dir : {"Scenes", "Curves", "Audio"})
        fs::copy(repo / dir, root / dir, fs::copy_options::recursive);
    // The shipped levels are not copied, so the folder must be made here: an output stream creates
    // files but not directories.
    fs::create_directories(root / "Levels");
    for (const char* name : {"Tutorial", "Level01", "Level02", "Level03", "Level04", "Level05"})
        std::ofstream(root / "Levels" / (std::string(name) + ".json"))
            << R"({"name": ")" << name << R"(", "components": [{"type": "LevelController"}]})";
    return root;
}

// Matches raw text, so it relies on the trace's exact spacing after each colon. The closing quote
// in "level" keeps it from matching "level_inf", which is why both keys are listed. Every event
// and analytics line is kept, so an unexpected one makes the comparison fail.
bool Keep(const std::string& line) {
    auto has = [&](const char* s) { return line.find(s) != std::string::npos; };
    if (has("\"type\": \"event\"") || has("\"type\": \"analytics\"")) return true;
    if (has("\"type\": \"setting\"") && (has("\"level\"") || has("\"level_inf\""))) return true;
    // Fail is let through although no expected line names it: if that panel were switched, the
    // extra line would break the match.
    if (has("\"type\": \"active\"") &&
        (has("\"object\": \"Pregame\"") || has("\"object\": \"Win\"") || has("\"object\": \"Fail\"")))
        return true;
    return false;
}
}  // namespace

TEST(FullRoad, TraceFollowsTheTimelineInFrames) {
    fs::path assets = MakeAssets();
    fs::path script = assets / "script.json";
    std::ofstream(script) << R"([{"frame": 5, "press": "StartButton"}, {"frame": 100, "press": "NextButton"}])";
    fs::path tracePath = assets / "trace.jsonl";
    SimOptions o;
    o.assetsFolder = assets;
    // The last expected line is at frame 103, so a few more frames run in which a stray event
    // would still be caught.
    o.frames = 110;
    o.script = script;
    o.trace = tracePath.string();
    o.onInput = [](int frame) {
        // With false the level ends as a win: the expected lines show the Win panel and both level
        // settings going to 2.
        if (frame == 10) GameStateManager::FinishLevel(false);
    };
    std::ostringstream out, err;
    ASSERT_EQ(Simulator::Run(o, out, err), Simulator::kExitOk) << err.str();

    std::ifstream in(tracePath);
    std::vector<std::string> kept;
    // Cuts the time field out so that only frame numbers are compared: {"frame": 5, "t": 0.08,
    // "type": ...} becomes {"frame": 5, "type": ...}. The quote after t stops the first search
    // from matching "type".
    for (std::string line; std::getline(in, line);)
        if (Keep(line)) kept.push_back(line.substr(0, line.find(", \"t\"")) + line.substr(line.find(", \"type\"")));
    std::vector<std::string> expected = {
        R"({"frame": 0, "type": "event", "name": "OnLevelBuilt"})",  // built behind the pregame panel
        R"({"frame": 5, "type": "active", "object": "Pregame", "path": "Canvas/Pregame", "value": false})",
        R"({"frame": 5, "type": "analytics", "call": "started", "level": 1})",
        R"({"frame": 6, "type": "event", "name": "OnLevelStarted"})",  // one frame later
        R"({"frame": 10, "type": "active", "object": "Win", "path": "Canvas/Win", "value": true})",
        R"({"frame": 10, "type": "setting", "key": "level_inf", "value": 2})",  // at once
        R"({"frame": 10, "type": "setting", "key": "level", "value": 2})",
        R"({"frame": 11, "type": "event", "name": "OnLevelCompleted"})",
        R"({"frame": 11, "type": "event", "name": "OnMainCurrencyIncreased"})",  // the win's coins
        R"({"frame": 55, "type": "analytics", "call": "completed", "level": 1})",  // 0.75 s after the end
        R"({"frame": 100, "type": "active", "object": "Win", "path": "Canvas/Win", "value": false})",  // frame n
        R"({"frame": 100, "type": "event", "name": "OnLevelDestroyed"})",
        R"({"frame": 101, "type": "event", "name": "OnLevelBuilt"})",        // n+1
        R"({"frame": 102, "type": "analytics", "call": "started", "level": 2})",  // n+2
        R"({"frame": 103, "type": "event", "name": "OnLevelStarted"})",      // n+3
    };
    // Compares the whole lists, so a missing, extra or reordered line fails, not just a wrong
    // frame.
    EXPECT_EQ(kept, expected);
    fs::remove_all(assets);
}

#include "app/lib/GameAudio.h"
#include "game/flow/LevelManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/Core.h"

TEST(MainSceneData, TheLoopLevelLiesWithinTheAuthoredList) {
    GameAudio::RegisterGameSounds();
    Scene scene;
    Resources::SetRoot(Resources::DefaultRoot());
    // Must exist before the scene is loaded, or errors logged by the load would not be counted.
    LogCapture logs;
    ASSERT_TRUE(Resources::LoadScene("Scenes/Main"));
    EXPECT_EQ(logs.Count(LogSeverity::Error), 0);
    LevelManager* lm = scene.FindObjectOfType<LevelManager>();
    ASSERT_NE(lm, nullptr);
    // A loop number outside the list would strand every player who finishes it.
    EXPECT_GE(lm->_loopLevelNumber, 1);
    // The number counts from 1, so the list's size is itself allowed: with six names, 1 to 6 pass.
    EXPECT_LE(lm->_loopLevelNumber, static_cast<int>(lm->_levelNames.size()));
    Resources::ClearCache();
}
