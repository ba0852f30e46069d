// Two levels and two scripts kept as they were when long frames broke them
// (tests/data/long-frames): a frame time up to the loop's 0.25 s clamp must not change what a
// tap does. The tap on Y1 seats its arm in the first level; the tap on B1 in the second
// runs into another arm.
#include "app/lib/Simulator.h"
#include "platform/assets/Json.h"
#include "tests/platform/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const fs::path kData = fs::path(RS_SOURCE_DIR) / "tests/data/long-frames";

// The shipped assets with the kept levels as the first two after the tutorial, so
// "level=2" and "level=3" play them whatever levels ship.
void MakeAssets(const fs::path& to) {
    fs::copy(fs::path(RS_SOURCE_DIR) / "assets", to, fs::copy_options::recursive);
    for (const char* level : {"Level01.json", "Level02.json"})
        fs::copy_file(kData / level, to / "Levels" / level, fs::copy_options::overwrite_existing);
    const fs::path scene = to / "Scenes/Main.json";
    std::ifstream in(scene);
    Json main = Json::parse(in);
    in.close();
    bool found = false;
    std::vector<Json*> todo{&main};
    while (!todo.empty()) {
        Json* j = todo.back();
        todo.pop_back();
        if (j->is_object() && j->contains("_levelNames")) {
            (*j)["_levelNames"] = Json::array({"Tutorial", "Level01", "Level02"});
            (*j)["_loopLevelNumber"] = 2;
            found = true;
        }
        if (j->is_object() || j->is_array())
            for (auto& child : *j) todo.push_back(&child);
    }
    ASSERT_TRUE(found) << "no level list in the main scene";
    std::ofstream(scene) << main.dump(1);
}

// The sound names and hub events of a run, in trace order.
std::vector<std::string> Play(const fs::path& assets, int level, const char* script, double dt) {
    TempFolder folder("long-frames");
    SimOptions o;
    o.assetsFolder = assets;
    o.dataFolder = folder / "data";
    o.dt = dt;
    o.frames = int(6.0 / dt);
    o.settings = {{"level", level}};
    o.script = kData / script;
    o.trace = (folder / "trace.jsonl").string();
    std::ostringstream out, err;
    EXPECT_EQ(Simulator::Run(o, out, err), Simulator::kExitOk) << err.str();
    std::vector<std::string> seen;
    std::ifstream in(folder / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        Json l = Json::parse(line);
        const std::string type = l.value("type", "");
        if (type == "sound" || type == "event") seen.push_back(type + " " + l.value("name", ""));
    }
    return seen;
}

int Count(const std::vector<std::string>& v, const std::string& what) { return int(std::count(v.begin(), v.end(), what)); }
}  // namespace

TEST(LongFrames, TheKeptScriptsPlayAsAtSixtyHertz) {
    TempFolder folder("long-frames-assets");
    MakeAssets(folder / "assets");
    struct Case {
        int level;
        const char* script;
        double dt;  // the frame time that broke it
        const char* outcome;
    } cases[] = {{2, "tap-Y1.json", 0.25, "sound plug"}, {3, "tap-B1.json", 0.1, "sound hit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::vector<std::string> base = Play(folder / "assets", c.level, c.script, 1.0 / 60);
        EXPECT_EQ(Count(base, c.outcome), 1);
        const std::vector<std::string> broke = Play(folder / "assets", c.level, c.script, c.dt);
        EXPECT_EQ(Count(broke, c.outcome), 1);
        EXPECT_EQ(Count(broke, "sound plug") + Count(broke, "sound hit"), 1);
        for (double dt : {1.0 / 144, 1.0 / 30, 0.1, 0.18, 0.25}) {
            SCOPED_TRACE(dt);
            EXPECT_EQ(Play(folder / "assets", c.level, c.script, dt), base);
        }
    }
}
