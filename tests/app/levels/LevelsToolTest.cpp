// rootswing-levels on drafts that break one rule each, and the solver's merging of states
// proved by replays on every listed level.
#include "app/levels/LevelList.h"
#include "app/levels/LevelsTool.h"
#include "app/levels/ScenePlayer.h"
#include "game/levels/Solver.h"
#include "platform/assets/Json.h"
#include "platform/assets/Resources.h"
#include "tests/platform/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {
std::string Level01() {
    std::ifstream in(Resources::DefaultRoot() / "Levels" / "Level01.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct ToolRun {
    int code;
    std::string out, err;
};
ToolRun RunTool(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = LevelsTool::Run(args, out, err);
    return {code, out.str(), err.str()};
}
}  // namespace

TEST(LevelsTool, ReportsTheShippedLevelsAndTheirChecksHold) {
    ToolRun report = RunTool({"report", "--json"});
    ASSERT_EQ(report.code, 0) << report.err;
    Json j = Json::parse(report.out);
    LevelList list;
    std::string error;
    ASSERT_TRUE(ReadLevelList(Resources::DefaultRoot(), list, error)) << error;
    ASSERT_EQ(j["levels"].size(), list.names.size());
    for (size_t i = 0; i < list.names.size(); ++i) {
        EXPECT_EQ(j["levels"][i]["name"], list.names[i]);
        EXPECT_EQ(j["levels"][i]["number"], static_cast<int>(i) + 1);
        EXPECT_GT(j["levels"][i]["minTaps"].get<int>(), 0);
    }
    ToolRun check = RunTool({"check"});
    EXPECT_EQ(check.code, 0) << check.err;
}

// A draft broken in one way gives its exit code and names the rule in one line.
TEST(LevelsTool, EachBrokenDraftGivesItsOneLine) {
    struct Case {
        const char* what;
        std::string text;
        int code;
        std::string line;  // a part of the line on the error stream
    } cases[] = {
        {"unwinnable: the socket moved off the swing",
         Replace(Level01(), "\"after\": {\"arm\": \"Yellow/Arm\", \"taps\": [\"Y1\"]}", "\"position\": [-1.45, 2.5, 0]"), 1,
         "Level01 [start]: level: cannot be won without losing a life"},
        {"a socket on the pipe at rest",
         Replace(Level01(), "\"after\": {\"arm\": \"Yellow/Arm\", \"taps\": [\"Y1\"]}", "\"position\": [1.85, -0.5, 0]"), 1,
         "Level01 [start]: Yellow/Arm/Y1/Pipe, Yellow/Socket: touch at rest"},
        {"a piece outside the view", Replace(Level01(), "\"cameraSize\": 8", "\"cameraSize\": 2"), 1,
         "outside the 9:16 view of cameraSize 2"},
        {"two roots whose palettes share a colour",
         Replace(Level01(), "\"template\": \"Blocks/Yellow/Root\",",
                 "\"template\": \"Blocks/Blue/Root\", \"children\": [{\"template\": \"Blocks/Blue/Body\", \"position\": [2, 2, 0]}]}, "
                 "{\"template\": \"Blocks/Yellow/Root\", \"fields\": {\"Root\": {\"materials\": [{\"asset\": \"Materials/Yellow\"}, {\"asset\": \"Materials/Sky\"}]}},"),
         1, "Level01 [start]: Blue, Yellow: the palettes share a colour"},
        {"a damaged file", "{\"name\": \"Level01\", \"children\": [", 2, "Draft.json: "},
        // A draft goes by the name inside it, which must be a plain level name.
        {"a new level, unwinnable", Replace(Replace(Level01(), "\"Level01\"", "\"Cliff\""),
                                           "\"after\": {\"arm\": \"Yellow/Arm\", \"taps\": [\"Y1\"]}", "\"position\": [-1.45, 2.5, 0]"),
         1, "Cliff [start]: level: cannot be won"},
        {"a name with a folder", Replace(Level01(), "\"Level01\"", "\"../Level02\""), 2, "is not a level name"},
        // Authoring mistakes the game warns of at load, each an error here.
        {"no camera size", Replace(Level01(), "\"cameraSize\": 8", "\"cameraSize\": 0"), 1,
         "Level \"Level01\", object \"Level01\", field \"cameraSize\": 0 frames nothing"},
        {"a camera size past any view", Replace(Level01(), "\"cameraSize\": 8", "\"cameraSize\": 3e38"), 1,
         "field \"cameraSize\""},
        {"a zero quaternion",
         Replace(Level01(), "\"position\": [0.2, -1.7, 0]}", "\"position\": [0.2, -1.7, 0], \"rotation\": [0, 0, 0, 0]}"), 1,
         "field \"rotation\": a zero quaternion is no rotation"},
        {"a zero scale", Replace(Level01(), "\"position\": [0.2, -0.5, 0],", "\"position\": [0.2, -0.5, 0], \"scale\": [1, 0, 1],"),
         1, "object \"Yellow/Arm/Y1\", field \"scale\""},
        {"no input manager", Replace(Level01(), "{\"type\": \"InputManager\", \"fields\": {\"lifeCount\": 3, \"cameraSize\": 8}},", ""),
         2, "Level \"Level01\", object \"Level01\", field \"InputManager\""},
        {"a root with no arm",
         Replace(Replace(Level01(), R"({
          "name": "Arm",
          "components": [{"type": "Arm"}],
          "children": [{"template": "Blocks/Yellow/Turner", "name": "Y1", "position": [0.2, -0.5, 0], "segment": [0]}]
        },)", ""), R"("after": {"arm": "Yellow/Arm", "taps": ["Y1"]})", R"("position": [1.85, 2, 0])"), 1,
         "object \"Yellow\", field \"Arm\": a root with no Arm"},
        {"a root with no socket",
         Replace(Level01(), ",\n        {\"template\": \"Blocks/Yellow/Socket\", \"after\": {\"arm\": \"Yellow/Arm\", \"taps\": [\"Y1\"]}}", ""),
         1, "object \"Yellow\", field \"Target\""},
        {"a turner with no tap collider", Replace(Level01(), "\"name\": \"Y1\",", "\"name\": \"Y1\", \"layer\": 0,"), 1,
         "object \"Yellow/Arm/Y1\", field \"BoxCollider\""},
        {"no roots", "{\"name\": \"Draft\", \"components\": [{\"type\": \"LevelController\"}, {\"type\": \"InputManager\"}]}",
         1, "object \"Draft\", field \"Root\": the level has no roots"},
    };
    TempFolder folder("levels-tool");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(folder / "Draft.json") << c.text;
        ToolRun r = RunTool({"check", (folder / "Draft.json").string()});
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    }
    ToolRun usage = RunTool({"solve"});
    EXPECT_EQ(usage.code, 2);
    ToolRun unknown = RunTool({"check", "NoSuchLevel"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("NoSuchLevel"), std::string::npos);
}

// A small generate run writes levels that need the taps asked for and pass check, the same
// ones for the same seed; a file already there is never replaced.
TEST(LevelsTool, GeneratedLevelsPassCheck) {
    TempFolder folder("levels-generate");
    const std::vector<std::string> args = {"generate", "--roots", "2", "--turners", "2", "--min-taps", "2",
                                           "--count", "2", "--seed", "5", "--out"};
    auto run = [&](const std::filesystem::path& out) {
        std::vector<std::string> a = args;
        a.push_back(out.string());
        return RunTool(a);
    };
    ToolRun first = run(folder / "a");
    ASSERT_EQ(first.code, 0) << first.err;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder / "a")) files.push_back(e.path());
    ASSERT_EQ(files.size(), 2u) << first.out;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        ToolRun check = RunTool({"check", file.string()});
        EXPECT_EQ(check.code, 0) << check.err;
        ToolRun solve = RunTool({"solve", file.string(), "--json"});
        ASSERT_EQ(solve.code, 0) << solve.err;
        EXPECT_GE(Json::parse(solve.out)["minTaps"].get<int>(), 2);
        std::string text = (std::stringstream() << std::ifstream(file).rdbuf()).str();
        EXPECT_NE(text.find("\"segment\""), std::string::npos);
        EXPECT_NE(text.find("\"after\""), std::string::npos);
    }
    ToolRun again = run(folder / "b");
    ASSERT_EQ(again.code, 0) << again.err;
    for (const auto& file : files) {
        auto read = [](const std::filesystem::path& p) { return (std::stringstream() << std::ifstream(p).rdbuf()).str(); };
        EXPECT_EQ(read(file), read(folder / "b" / file.filename()));
    }
    std::ofstream(files[0], std::ios::trunc) << "mine";
    ToolRun over = run(folder / "a");
    EXPECT_EQ(over.code, 2);
    EXPECT_NE(over.err.find("not replaced"), std::string::npos) << over.err;
    EXPECT_EQ((std::stringstream() << std::ifstream(files[0]).rdbuf()).str(), "mine");
    EXPECT_EQ(RunTool({"generate", "--roots", "0", "--turners", "1", "--out", folder.Path().string()}).code, 2);
    EXPECT_EQ(RunTool({"generate", "--roots", "2", "--turners", "3"}).code, 2);
}

// States are merged by their poses, seats and roots gone. Wherever the search reached one
// state by two different tap sequences, both replays must do the same thing on every tap.
namespace {
struct ListedLevel {
    std::string name;
    int number;  // place in the list, from 1
};

// Only the names: the parameters are built in every test process ctest starts.
std::vector<ListedLevel> ListedLevels() {
    LevelList list;
    std::string error;
    std::vector<ListedLevel> out;
    if (!ReadLevelList(Resources::DefaultRoot(), list, error)) return out;
    for (size_t n = 0; n < list.names.size(); ++n) out.push_back({list.names[n], static_cast<int>(n) + 1});
    return out;
}

// Replays, for one level, every pair of tap sequences that the search merged into one
// state, comparing what every following tap does; gives the number of merges compared.
int CompareMergedStates(const std::string& name, int number) {
    LevelList list;
    std::string error;
    EXPECT_TRUE(ReadLevelList(Resources::DefaultRoot(), list, error)) << error;
    PlayOptions po{name, list.names, number};
    ScenePlayer player(po);
    Levels::MoveGraph g = Levels::Explore(player, {}, error);
    EXPECT_TRUE(error.empty()) << error;
    if (!error.empty()) return 0;
    auto outcomes = [&](const std::vector<int>& taps) {
        std::vector<std::string> seen;
        std::string e;
        EXPECT_TRUE(player.Reset(e)) << e;
        for (int t : taps) player.Tap(t);
        std::string here = player.State();
        for (int t : player.LiveTurners()) {
            player.Reset(e);
            for (int s : taps) player.Tap(s);
            Levels::Move m = player.Tap(t);
            seen.push_back(here + " " + g.turners[static_cast<size_t>(t)] + ": " + Levels::OutcomeName(m.outcome) +
                           " -> " + player.State() + " lives " + std::to_string(m.livesLost));
        }
        return seen;
    };
    int merges = 0;
    for (const Levels::StateNode& from : g.nodes)
        for (const Levels::Move& m : from.moves) {
            if (m.to < 0) continue;
            std::vector<int> other = from.taps;
            other.push_back(m.turner);
            const std::vector<int>& first = g.nodes[static_cast<size_t>(m.to)].taps;
            if (other == first) continue;
            ++merges;
            EXPECT_EQ(outcomes(first), outcomes(other)) << g.TapsText(first) << " against " << g.TapsText(other);
        }
    return merges;
}
}  // namespace

// One test per listed level, so each stays short (also under the sanitizers) and they run
// side by side.
class MergedStates : public testing::TestWithParam<ListedLevel> {};

TEST_P(MergedStates, BehaveAlikeAfterEitherPath) { CompareMergedStates(GetParam().name, GetParam().number); }

INSTANTIATE_TEST_SUITE_P(Listed, MergedStates, testing::ValuesIn(ListedLevels()),
                         [](const testing::TestParamInfo<ListedLevel>& i) { return i.param.name; });

// The comparison above is not empty: some listed level reaches a state by two paths.
TEST(LevelsTool, SomeListedLevelMergesStates) {
    int merges = 0;
    for (const ListedLevel& level : ListedLevels()) {
        merges += CompareMergedStates(level.name, level.number);
        if (merges > 0) break;
    }
    EXPECT_GT(merges, 0);
}
