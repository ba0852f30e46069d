// The Back key closes the panel on top, one press a panel, and leaves the rest alone.
#include "app/lib/BackKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/lib/Simulator.h"
#include "platform/core/Scene.h"

namespace fs = std::filesystem;

namespace {
struct Seen {
    bool closed = false;
    bool settings = false;
    bool privacy = false;
};

// Runs the shipped scene with the script's presses and a Back press at each listed frame;
// what the Back press said and which panels showed just after it.
std::map<int, Seen> BackPresses(const std::string& script, std::initializer_list<int> frames) {
    fs::path dir = fs::temp_directory_path() / ("rs-back-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "script.json") << script;
    std::map<int, Seen> seen;
    SimOptions o;
    o.assetsFolder = fs::path(RS_SOURCE_DIR) / "assets";
    o.frames = 40;
    o.script = dir / "script.json";
    o.onInput = [&](int frame) {
        for (int f : frames)
            if (f == frame) {
                Scene& scene = *Scene::Current();
                Seen s;
                s.closed = CloseTopPanel(scene);
                s.settings = scene.Find("Canvas/Settings") != nullptr;
                s.privacy = scene.Find("Canvas/Privacy/PrivacyPanel") != nullptr;
                seen[frame] = s;
            }
    };
    std::ostringstream out, err;
    EXPECT_EQ(Simulator::Run(o, out, err), Simulator::kExitOk) << err.str();
    fs::remove_all(dir);
    return seen;
}
}  // namespace

TEST(BackKey, ClosesThePrivacyPanelThenTheSettings) {
    auto seen = BackPresses(R"([{"frame": 5, "press": "SettingsButton"}, {"frame": 10, "press": "PrivacyButton"}])",
                            {3, 15, 20, 25});
    EXPECT_FALSE(seen[3].closed) << "the start panel has no close button";
    EXPECT_TRUE(seen[15].closed);
    EXPECT_FALSE(seen[15].privacy);
    EXPECT_TRUE(seen[15].settings) << "the settings stay under the privacy panel";
    EXPECT_TRUE(seen[20].closed);
    EXPECT_FALSE(seen[20].settings);
    EXPECT_FALSE(seen[25].closed);
}
