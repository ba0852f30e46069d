// The shipped levels through rootswing-sim: a script of taps wins each one, as its trace
// shows (seat and removal sounds, the completion, the report 0.75 s later, the progress),
// and a script of wrong taps fails one.
#include "app/lib/Simulator.h"
#include "platform/assets/Json.h"
#include "tests/platform/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct SimRun {
    int code = -1;
    std::vector<Json> lines;
    std::string err;

    int Count(const std::string& type, const std::string& key, const std::string& value) const {
        int n = 0;
        for (const Json& l : lines) n += l.value("type", "") == type && l.value(key, Json()) == value;
        return n;
    }
    // The frame of the first line of this kind, or -1.
    int Frame(const std::string& type, const std::string& key, const Json& value) const {
        for (const Json& l : lines)
            if (l.value("type", "") == type && l.value(key, Json()) == value) return l["frame"].get<int>();
        return -1;
    }
};

// Presses start in frame 5, then taps each object a second apart from frame 20.
SimRun Play(int level, const std::vector<std::string>& taps, int frames = 420,
            std::optional<std::filesystem::path> assets = std::nullopt) {
    TempFolder folder("puzzle-sim");
    Json script = Json::array({{{"frame", 5}, {"press", "StartButton"}}});
    for (size_t i = 0; i < taps.size(); ++i)
        script.push_back({{"frame", 20 + 60 * static_cast<int>(i)}, {"tapObject", taps[i]}});
    std::ofstream(folder / "script.json") << script.dump();
    SimOptions o;
    o.dataFolder = folder / "data";
    o.frames = frames;
    o.settings = {{"level", level}};
    o.assetsFolder = assets;
    o.script = folder / "script.json";
    o.trace = (folder / "trace.jsonl").string();
    std::ostringstream out, err;
    SimRun r;
    r.code = Simulator::Run(o, out, err);
    r.err = err.str();
    std::ifstream in(folder / "trace.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) r.lines.push_back(Json::parse(line));
    return r;
}
}  // namespace

TEST(SimulatedLevels, EachScriptWinsItsLevel) {
    struct Case {
        int level;
        std::vector<std::string> taps;
        int seats;
        int roots;
    } cases[] = {
        {1, {"Turner1", "Turner2"}, 2, 2}, {2, {"Y1"}, 1, 1},         {3, {"P1", "B1"}, 2, 2},
        {4, {"G2", "G1"}, 1, 1},           {5, {"Y2", "P1", "Y1"}, 3, 2}, {8, {"P1", "B1", "G1"}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SimRun r = Play(c.level, c.taps);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.Count("sound", "name", "plug"), c.seats);
        EXPECT_EQ(r.Count("sound", "name", "destroy"), c.roots);
        EXPECT_EQ(r.Count("sound", "name", "hit"), 0);
        EXPECT_EQ(r.Count("event", "name", "OnLevelCompleted"), 1);
        int win = r.Frame("active", "object", "Win");
        ASSERT_GT(win, 0);
        EXPECT_EQ(r.Frame("analytics", "call", "completed"), win + 45);  // 0.75 s at 60 frames a second
        EXPECT_EQ(r.lines.back()["settings"]["level"].get<int>(), c.level + 1);
    }
}

TEST(SimulatedLevels, WrongTapsFailTheLevel) {
    SimRun r = Play(3, {"B1", "B1", "B1"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.Count("sound", "name", "hit"), 3);
    EXPECT_EQ(r.Count("text", "value", "Sorry!"), 1);
    EXPECT_EQ(r.Count("event", "name", "OnLevelFailed"), 1);
    EXPECT_EQ(r.Count("event", "name", "OnLevelCompleted"), 0);
    EXPECT_EQ(r.lines.back()["settings"]["level"].get<int>(), 3);
}

// Each contact that matters is one line in the frame it is handled, naming the moving piece
// and the one it met: a crash, a seat, the seated arm's own socket swallowed when it swings
// again, and the unseat as its tip leaves.
TEST(SimulatedLevels, TheTraceNamesBothPiecesOfEveryContact) {
    SimRun r = Play(5, {"Y1", "Y2", "Y2"}, 300);
    ASSERT_EQ(r.code, 0) << r.err;
    struct Line {
        const char *event, *a, *b, *verdict;
    };
    const Line expected[] = {
        {"begin", "Level04/Yellow/LeftArm/Y1/Pipe", "Level04/Pink/Body/Block", "crash"},
        {"begin", "Level04/Yellow/RightArm/Y2/Pipe", "Level04/Yellow/RightSocket", "seat"},
        {"begin", "Level04/Yellow/RightArm/Y2/Pipe", "Level04/Yellow/RightSocket", "ignored"},
        {"end", "Level04/Yellow/RightArm/Y2/Pipe", "Level04/Yellow/RightSocket", "unseat"},
    };
    std::vector<const Json*> contacts;
    for (const Json& l : r.lines)
        if (l["type"] == "contact") contacts.push_back(&l);
    ASSERT_EQ(contacts.size(), std::size(expected));
    for (size_t i = 0; i < contacts.size(); ++i) {
        const Json& c = *contacts[i];
        EXPECT_EQ(c["event"], expected[i].event) << i;
        EXPECT_EQ(c["a"], expected[i].a) << i;
        EXPECT_EQ(c["b"], expected[i].b) << i;
        EXPECT_EQ(c["verdict"], expected[i].verdict) << i;
    }
    // In the frame of its consequence: the crash with its hit sound, the seat with its plug.
    EXPECT_EQ(contacts[0]->at("frame"), r.Frame("sound", "name", "hit"));
    EXPECT_EQ(contacts[1]->at("frame"), r.Frame("sound", "name", "plug"));
}

// A wall stands in the swing's way: the tip strikes the stone, and the trace names it.
TEST(SimulatedLevels, AWallIsAStaticObstacleInStone) {
    const std::filesystem::path source = RS_SOURCE_DIR "/assets";
    TempFolder assets("wall-assets");
    for (const auto& entry : std::filesystem::directory_iterator(source))
        if (entry.path().filename() != "Levels")
            std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename().string());
    std::filesystem::create_directories(assets / "Levels");
    for (const auto& entry : std::filesystem::directory_iterator(source / "Levels"))
        std::filesystem::copy_file(entry.path(), assets / "Levels" / entry.path().filename().string());
    Json level = Json::parse(std::ifstream(source / "Levels/Level01.json"));
    level["children"].push_back({{"template", "Blocks/Wall"}, {"position", {0.2, 0.9, 0}}, {"scale", {2, 0.5, 1}}});
    std::ofstream(assets / "Levels/Level01.json") << level.dump();

    SimRun r = Play(2, {"Y1"}, 120, assets.Path());
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.Count("contact", "verdict", "crash"), 1);
    for (const Json& l : r.lines)
        if (l["type"] == "contact") {
            EXPECT_EQ(l["b"], "Level01/Wall");
        }
    EXPECT_EQ(r.Count("sound", "name", "plug"), 0);
}
