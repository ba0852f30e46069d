// The listed levels through rootswing-sim: each one's stored solution, checked against the
// solver, wins it at every frame time the game supports, as its trace shows (seats, the
// completion, the report 0.75 s later, the progress); every tap the solver says crashes on
// the way crashes, and repeating a crash at the start fails the level. No level is named
// here: the list, the taps and the crashes come from the main scene and the solver.
#include "app/levels/LevelAnalysis.h"
#include "app/levels/LevelList.h"
#include "app/lib/Simulator.h"
#include "platform/assets/Json.h"
#include "platform/assets/Resources.h"
#include "tests/platform/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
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

constexpr double kStartPress = 0.1;  // seconds into the run
constexpr double kFirstTap = 0.35;
constexpr double kTapGap = 1.0;      // every swing, removal and finish step of a tap is over by then

int FrameAt(double seconds, double dt) { return std::max(1, static_cast<int>(std::ceil(seconds / dt - 1e-6))); }

// Presses start, then taps each object a second apart, all timed in simulated seconds.
SimRun Play(int level, const std::vector<std::string>& taps, double dt = 1.0 / 60, double after = 3,
            std::optional<std::filesystem::path> assets = std::nullopt) {
    TempFolder folder("puzzle-sim");
    Json script = Json::array({{{"frame", FrameAt(kStartPress, dt)}, {"press", "StartButton"}}});
    for (size_t i = 0; i < taps.size(); ++i)
        script.push_back({{"frame", FrameAt(kFirstTap + kTapGap * static_cast<double>(i), dt)}, {"tapObject", taps[i]}});
    std::ofstream(folder / "script.json") << script.dump();
    SimOptions o;
    o.dataFolder = folder / "data";
    o.dt = dt;
    o.frames = FrameAt(kFirstTap + kTapGap * static_cast<double>(taps.size()) + after, dt);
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

struct ListedLevel {
    std::string name;
    int number = 1;  // its place in the list, as --set level=N
    int lastNumber = 1, loopNumber = 1;
};

// Only the names, when the tests are listed, so that every test process does not search
// every level.
std::vector<ListedLevel> ListedLevels() {
    std::vector<ListedLevel> out;
    LevelList list;
    std::string error;
    if (!ReadLevelList(Resources::DefaultRoot(), list, error)) return out;
    for (size_t i = 0; i < list.names.size(); ++i)
        out.push_back({list.names[i], static_cast<int>(i) + 1, static_cast<int>(list.names.size()), list.loopLevelNumber});
    return out;
}

const std::vector<ListedLevel>& AllLevels() {
    static const std::vector<ListedLevel> levels = ListedLevels();
    return levels;
}

struct SolvedLevel {
    std::vector<std::string> winningTaps;  // the stored solution, or the solver's
    std::string solutionProblem;           // why the stored one does not stand
    Levels::MoveGraph graph;
    int sockets = 0;
};

const SolvedLevel& Solved(const ListedLevel& level) {
    static std::map<std::string, SolvedLevel> solved;
    if (auto it = solved.find(level.name); it != solved.end()) return it->second;
    LevelList list;
    std::string error;
    ReadLevelList(Resources::DefaultRoot(), list, error);
    LevelTarget target{level.name, level.number, list.names, Resources::DefaultRoot(), {}, {}};
    LevelAnalysis a = AnalyseLevel(target, false);
    SolvedLevel l;
    l.winningTaps = a.figures.solution;
    if (a.stored) {
        l.winningTaps = a.stored->solution;
        if (a.stored->minTaps != a.figures.minTaps)
            l.solutionProblem =
                "stored minTaps " + std::to_string(a.stored->minTaps) + ", the solver finds " + std::to_string(a.figures.minTaps);
    }
    if (!a.graph.nodes.empty()) {
        const std::string& key = a.graph.nodes[0].key;
        l.sockets = static_cast<int>(key.size() - key.find('|') - 2);
    }
    l.graph = std::move(a.graph);
    return solved[level.name] = std::move(l);
}

int NumberOf(const std::string& name) {
    for (const ListedLevel& l : AllLevels())
        if (l.name == name) return l.number;
    return -1;
}
}  // namespace

class ListedLevelRun : public testing::TestWithParam<ListedLevel> {};

TEST_P(ListedLevelRun, ItsSolutionWinsItAtEveryFrameTime) {
    const ListedLevel& level = GetParam();
    const SolvedLevel& solved = Solved(level);
    ASSERT_TRUE(solved.solutionProblem.empty()) << solved.solutionProblem;
    ASSERT_FALSE(solved.winningTaps.empty()) << "no winning taps";
    for (double dt : {1.0 / 30, 1.0 / 60, 1.0 / 120, 1.0 / 144}) {
        SCOPED_TRACE(testing::Message() << "at 1/" << std::lround(1 / dt) << " s");
        SimRun r = Play(level.number, solved.winningTaps, dt);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_GE(r.Count("sound", "name", "plug"), solved.sockets);
        EXPECT_GE(r.Count("sound", "name", "destroy"), 1);
        EXPECT_EQ(r.Count("sound", "name", "hit"), 0);
        EXPECT_EQ(r.Count("contact", "verdict", "crash"), 0);
        EXPECT_EQ(r.Count("event", "name", "OnLevelCompleted"), 1);
        int win = r.Frame("active", "object", "Win");
        ASSERT_GT(win, 0);
        EXPECT_EQ(r.Frame("analytics", "call", "completed"), win + FrameAt(0.75, dt));
        EXPECT_EQ(r.lines.back()["settings"]["level"].get<int>(),
                  level.number == level.lastNumber ? level.loopNumber : level.number + 1);
    }
}

// Along the winning path, every tap the solver marks as a crash costs a life in the game:
// one hit, one crash contact, and the level goes on.
TEST_P(ListedLevelRun, EachCrashTapOnTheWinningPathCrashes) {
    const ListedLevel& level = GetParam();
    const SolvedLevel& solved = Solved(level);
    const Levels::MoveGraph& g = solved.graph;
    ASSERT_FALSE(g.nodes.empty());
    std::vector<std::string> prefix;
    int v = 0;
    for (size_t step = 0; v >= 0 && step <= solved.winningTaps.size(); ++step) {
        int next = -1;
        for (const Levels::Move& m : g.nodes[static_cast<size_t>(v)].moves) {
            const std::string& name = g.turners[static_cast<size_t>(m.turner)];
            if (step < solved.winningTaps.size() && name == solved.winningTaps[step]) next = m.to;
            if (m.outcome != Levels::MoveOutcome::Crash) continue;
            SCOPED_TRACE(testing::Message() << g.TapsText(g.nodes[static_cast<size_t>(v)].taps) << " then " << name);
            std::vector<std::string> taps = prefix;
            taps.push_back(name);
            SimRun r = Play(level.number, taps);
            ASSERT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(r.Count("sound", "name", "hit"), m.livesLost);
            EXPECT_GE(r.Count("contact", "verdict", "crash"), 1);
            EXPECT_EQ(r.Count("event", "name", "OnLevelFailed"), m.livesLost >= g.lives ? 1 : 0);
        }
        if (step < solved.winningTaps.size()) prefix.push_back(solved.winningTaps[step]);
        v = next;
    }
}

INSTANTIATE_TEST_SUITE_P(All, ListedLevelRun, testing::ValuesIn(AllLevels()),
                         [](const testing::TestParamInfo<ListedLevel>& i) { return i.param.name; });

// A crash at the start that turns back to the start, repeated until the lives run out,
// fails the level and keeps the progress where it was.
TEST(SimulatedLevels, RepeatedCrashesFailTheLevel) {
    for (const ListedLevel& level : AllLevels()) {
        const Levels::MoveGraph& g = Solved(level).graph;
        if (g.nodes.empty()) continue;
        for (const Levels::Move& m : g.nodes[0].moves) {
            if (m.outcome != Levels::MoveOutcome::Crash || m.to != 0 || m.livesLost != 1) continue;
            SCOPED_TRACE(level.name + ": " + g.turners[static_cast<size_t>(m.turner)]);
            SimRun r = Play(level.number, std::vector<std::string>(static_cast<size_t>(g.lives), g.turners[static_cast<size_t>(m.turner)]));
            ASSERT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(r.Count("sound", "name", "hit"), g.lives);
            EXPECT_EQ(r.Count("text", "value", "Sorry!"), 1);
            EXPECT_EQ(r.Count("event", "name", "OnLevelFailed"), 1);
            EXPECT_EQ(r.Count("event", "name", "OnLevelCompleted"), 0);
            EXPECT_EQ(r.lines.back()["settings"]["level"].get<int>(), level.number);
            return;
        }
    }
    GTEST_SKIP() << "no listed level has a crash at its start";
}

// Each contact that matters is one line in the frame it is handled, naming the moving piece
// and the one it met: a crash, a seat, the seated arm's own socket swallowed when it swings
// again, and the unseat as its tip leaves.
TEST(SimulatedLevels, TheTraceNamesBothPiecesOfEveryContact) {
    SimRun r = Play(NumberOf("Level04"), {"Y1", "Y2", "Y2"}, 1.0 / 60, 2);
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

    SimRun r = Play(NumberOf("Level01"), {"Y1"}, 1.0 / 60, 0.5, assets.Path());
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.Count("contact", "verdict", "crash"), 1);
    for (const Json& l : r.lines)
        if (l["type"] == "contact") {
            EXPECT_EQ(l["b"], "Level01/Wall");
        }
    EXPECT_EQ(r.Count("sound", "name", "plug"), 0);
}
