// The soak: hundreds of short runs of random taps and presses, a few seconds each, over every
// listed level in turn, at frame times from 1/30 to 1/144 s, all in one process. While they
// play, input is never stuck: a tap on a turner still in play, with no panel open and input
// free, starts a swing, and input is never blocked longer than the longest swing and
// dissolve. In the release build one long session also plays level after level, and the
// live heap at its 88th level is no larger than at its 44th (the address sanitizer keeps
// freed memory in quarantine, so there only the checks run).
//
// Each run is made from a seed; a failure prints the command line and the script that
// replay it with rootswing-sim. RS_SOAK_SEED changes the base seed, to explore further.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/levels/LevelList.h"
#include "app/lib/Script.h"
#include "app/lib/Simulator.h"
#include "game/puzzle/InputManager.h"
#include "game/puzzle/Root.h"
#include "game/puzzle/Turner.h"
#include "platform/assets/Json.h"
#include "platform/assets/Resources.h"
#include "platform/core/Core.h"
#include "platform/core/TraceHooks.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/HeapCount.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define RS_SOAK_UNDER_ASAN 1
#endif

namespace fs = std::filesystem;

namespace {
// From a tap to the end of the longest thing that keeps input blocked: the arm's delay, a
// swing that crashes at its end and turns all the way back, then (for a match instead) the
// root's dissolve up to the level's finish. Two frames more for the frame the clock lands in.
constexpr double kLongestBlock = Turner::kArmDelay + Turner::kSwingDuration + Turner::kReturnDuration +
                                 Root::kDissolveDelay + Root::kSwellDuration + Root::kShrinkDuration +
                                 Root::kFinishDelay;
constexpr double kSecondsPerRun = 4.0;

// Every panel that takes the screen: while one is open, taps on the level do nothing.
const char* const kPanels[] = {"Canvas/Pregame", "Canvas/Win",      "Canvas/Fail",
                               "Canvas/EndingCard", "Canvas/Settings", "Canvas/Privacy/PrivacyPanel"};
// Every button of the main scene; pressing one that is not showing only warns.
const char* const kButtons[] = {"StartButton",  "RestartButton", "SkipButton",    "HintButton", "NextButton",
                                "RetryButton",  "EndingButton",  "SettingsButton", "CloseButton", "SoundButton",
                                "MusicButton",  "PrivacyButton", "PrivacyCloseButton"};
const double kFrameTimes[] = {1.0 / 30, 1.0 / 60, 1.0 / 90, 1.0 / 120, 1.0 / 144};

// Our own generator, so the runs are the same on every toolchain.
class SplitMix {
public:
    explicit SplitMix(uint64_t seed) : _state(seed) {}
    uint64_t Next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return int(Next() % uint64_t(n)); }
    double Unit() { return double(Next() >> 11) * 0x1.0p-53; }

private:
    uint64_t _state;
};

uint64_t BaseSeed() {
    const char* env = std::getenv("RS_SOAK_SEED");
    return env && *env ? std::strtoull(env, nullptr, 10) : 22;
}

// The names of the turners of each listed level, read from the level files: what a player
// could tap.
struct Levels {
    LevelList list;
    std::vector<std::vector<std::string>> turners;  // by level number - 1
    std::vector<std::string> allTurners;
};

void CollectTurners(const Json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        bool turner = false;
        if (auto t = node.find("template"); t != node.end() && t->is_string()) {
            const std::string& name = t->get_ref<const std::string&>();
            turner = name.size() >= 6 && name.compare(name.size() - 6, 6, "Turner") == 0;
        }
        if (auto cs = node.find("components"); cs != node.end() && cs->is_array())
            for (const Json& c : *cs) turner = turner || (c.is_object() && c.value("type", "") == "Turner");
        if (turner) out.insert(node.value("name", "Turner"));
    }
    if (node.is_object() || node.is_array())
        for (const Json& child : node) CollectTurners(child, out);
}

const Levels& ShippedLevels() {
    static Levels levels = [] {
        Levels l;
        std::string error;
        const fs::path assets = Resources::DefaultRoot();
        if (!ReadLevelList(assets, l.list, error)) ADD_FAILURE() << error;
        std::set<std::string> all;
        for (const std::string& name : l.list.names) {
            std::ifstream in(assets / "Levels" / (name + ".json"));
            std::set<std::string> names;
            CollectTurners(Json::parse(in, nullptr, false), names);
            EXPECT_FALSE(names.empty()) << name << " has no turner to tap";
            l.turners.emplace_back(names.begin(), names.end());
            all.insert(names.begin(), names.end());
        }
        l.allTurners.assign(all.begin(), all.end());
        return l;
    }();
    return levels;
}

// One run: a level, a frame time and a script of random steps, all from its seed.
struct SoakRun {
    uint64_t seed = 0;
    int level = 1;
    std::vector<std::pair<std::string, int>> settings;  // stored before the run
    double dt = 1.0 / 60;
    int frames = 0;
    std::vector<ScriptStep> steps;
    std::string script;  // the steps as rootswing-sim reads them
};

std::string ScriptText(const std::vector<ScriptStep>& steps) {
    Json script = Json::array();
    for (const ScriptStep& step : steps) {
        Json j = {{"frame", step.frame}};
        if (step.action == ScriptStep::Action::Press) j["press"] = step.name;
        else if (step.action == ScriptStep::Action::TapObject) j["tapObject"] = step.name;
        else j["tap"] = {step.point.x, step.point.y};
        script.push_back(j);
    }
    return script.dump();
}

// Random steps from frame `from` (exclusive) to `to`: mostly taps on turners (now and then
// one of another level's, since skips and wins change the level), some taps anywhere, some
// presses of any button; one every 0.05 to 0.6 s, so that taps land mid-swing too.
void AddRandomSteps(SplitMix& random, SoakRun& run, int from, int to, const std::vector<std::string>& own) {
    const std::vector<std::string>& all = ShippedLevels().allTurners;
    for (int frame = from;;) {
        frame += 1 + int((0.05 + 0.55 * random.Unit()) / run.dt);
        if (frame >= to) break;
        ScriptStep step;
        step.frame = frame;
        int kind = random.Below(20);
        if (kind < 13) {
            step.action = ScriptStep::Action::TapObject;
            step.name = random.Below(6) ? own[size_t(random.Below(int(own.size())))]
                                        : all[size_t(random.Below(int(all.size())))];
        } else if (kind < 15) {
            step.action = ScriptStep::Action::Tap;
            step.point = {float(random.Below(1080)), float(random.Below(1920))};
        } else {
            step.action = ScriptStep::Action::Press;
            step.name = kButtons[random.Below(int(std::size(kButtons)))];
        }
        run.steps.push_back(step);
    }
}

ScriptStep Press(int frame, const char* button) { return {frame, ScriptStep::Action::Press, button, {}}; }

// One level: its number in turn, a frame time, a few seconds of random steps.
SoakRun MakeRun(uint64_t seed, int index) {
    const Levels& levels = ShippedLevels();
    SplitMix random(seed);
    SoakRun run;
    run.seed = seed;
    const int count = int(levels.list.names.size());
    run.level = index % count + 1;
    // Half of the runs past the 21st level played, where roots draw their palettes at random.
    run.settings = {{"level", run.level}, {"level_c", count}, {"level_inf", run.level + (random.Below(2) ? 0 : 2 * count)}};
    run.dt = random.Below(3) ? kFrameTimes[random.Below(5)] : 1.0 / (30 + 114 * random.Unit());
    run.frames = int(kSecondsPerRun / run.dt);
    // Start at once, mostly; sometimes wander through the menus first.
    run.steps.push_back(Press(1 + random.Below(3), "StartButton"));
    AddRandomSteps(random, run, run.steps.back().frame, run.frames, levels.turners[size_t(run.level - 1)]);
    run.script = ScriptText(run.steps);
    return run;
}

// Many levels in one run, as a long session plays them: a few seconds of random steps on
// each, then a skip (gems are plenty) and the win card's next, or the fail card's retry.
SoakRun MakeSession(uint64_t seed, int levelCount) {
    constexpr double kSlot = 4.0;  // seconds per level
    SplitMix random(seed);
    SoakRun run;
    run.seed = seed;
    run.settings = {{"SideCurrency", 1000000}};
    run.dt = 1.0 / 60;
    run.frames = int((levelCount + 1) * kSlot / run.dt);
    run.steps.push_back(Press(2, "StartButton"));
    const int slot = int(kSlot / run.dt);
    for (int at = 2; at + slot < run.frames; at += slot) {
        AddRandomSteps(random, run, at, at + slot / 2, ShippedLevels().allTurners);
        run.steps.push_back(Press(at + slot / 2 + 1, "CloseButton"));
        run.steps.push_back(Press(at + slot / 2 + 2, "PrivacyCloseButton"));
        run.steps.push_back(Press(at + slot / 2 + 3, "SkipButton"));
        run.steps.push_back(Press(at + slot - 4, "NextButton"));   // the card's button is locked for 1.25 s
        run.steps.push_back(Press(at + slot - 3, "RetryButton"));
        run.steps.push_back(Press(at + slot - 2, "EndingButton"));
        run.steps.push_back(Press(at + slot - 1, "StartButton"));
    }
    run.script = ScriptText(run.steps);
    return run;
}

std::string Number(double v) {
    char s[40];
    std::snprintf(s, sizeof s, "%.17g", v);
    return s;
}

std::string Reproduction(const SoakRun& run) {
    std::string line = "rootswing-sim";
    for (const auto& [key, value] : run.settings) line += " --set " + key + "=" + std::to_string(value);
    line += " --dt " + Number(run.dt) + " --frames " + std::to_string(run.frames) + " --seed " + std::to_string(run.seed) +
            " --script soak.json --trace -";
    return "reproduce with: " + line + "\nwhere soak.json holds:\n" + run.script + "\n";
}

#ifdef RS_SOAK_UNDER_ASAN
// A sanitizer report ends the process: say first which run it was.
std::string g_current;
void PrintCurrentRun() { std::fputs(g_current.c_str(), stderr); }
#endif

bool PanelOpen(const Scene& scene) {
    for (const char* path : kPanels)
        if (const GameObject* panel = scene.Find(path); panel && panel->ActiveInHierarchy()) return true;
    return false;
}

// A turner whose root is still in play, with its tap collider on (the tutorial turns off
// the one it does not point at).
bool Present(const InputManager& im, const Turner& turner) {
    if (!turner.GetGameObject()->ActiveInHierarchy()) return false;
    const BoxCollider* tap = turner.GetGameObject()->GetComponent<BoxCollider>();
    if (!tap || !tap->IsEnabled()) return false;
    const Root* root = turner.GetRoot();
    for (const Ref<Root>& r : im.roots)
        if (r.Get() == root && root) return true;
    return false;
}

// Watches one run frame by frame from its input step; the first broken rule is kept.
class Watch {
public:
    explicit Watch(const SoakRun& run) : _run(run) {}

    void Frame(int frame) {
        Scene* scene = Scene::Current();
        InputManager* im = scene ? scene->FindObjectOfType<InputManager>() : nullptr;
        const bool panel = scene && PanelOpen(*scene);
        const double now = frame * _run.dt;
        // The tap of the frame before: input was free and nothing covered the level.
        if (_tapped && im == _tappedIn && !panel && !im->isBlocked && !im->AnyTurnerMoving())
            Broke(frame, "the tap on \"" + _tappedName + "\" in frame " + std::to_string(frame - 1) +
                             " started no swing");
        _tapped = false;
        if (im && im->isBlocked && !panel) {
            if (!_blockedSince || im != _blockedIn) {
                _blockedSince = now;
                _blockedIn = im;
            } else if (now - *_blockedSince > kLongestBlock + 2 * _run.dt)
                Broke(frame, "input blocked since " + Number(*_blockedSince) + " s with no panel open");
        } else {
            _blockedSince.reset();
        }
        if (!im || panel || im->isBlocked) return;
        // This frame's pointer step (the script was applied just before this hook).
        while (_next < _run.steps.size() && _run.steps[_next].frame < frame) ++_next;
        for (size_t i = _next; i < _run.steps.size() && _run.steps[i].frame == frame; ++i) {
            const ScriptStep& s = _run.steps[i];
            if (s.action == ScriptStep::Action::Press) continue;
            if (s.action == ScriptStep::Action::TapObject) {
                GameObject* target = scene->Find(s.name);
                Turner* turner = target ? target->GetComponent<Turner>() : nullptr;
                if (turner && Present(*im, *turner)) {
                    _tapped = true;
                    _tappedIn = im;
                    _tappedName = s.name;
                }
            }
            break;  // one pointer-down a frame
        }
    }

    const std::string& Failure() const { return _failure; }

private:
    void Broke(int frame, std::string what) {
        if (_failure.empty()) _failure = "frame " + std::to_string(frame) + ": " + what;
    }

    const SoakRun& _run;
    size_t _next = 0;
    bool _tapped = false;
    const InputManager* _tappedIn = nullptr;
    std::string _tappedName;
    std::optional<double> _blockedSince;
    const InputManager* _blockedIn = nullptr;
    std::string _failure;
};

// Plays the run; empty when every rule held, else what broke and how to replay it.
// `after` hears every frame's input step after the checks.
std::string Play(const SoakRun& run, const std::function<void(int)>& after = {}) {
    SimOptions o;
    o.dt = run.dt;
    o.frames = run.frames;
    o.seed = run.seed;
    o.settings = run.settings;
    const fs::path script = fs::temp_directory_path() / ("rs-soak-" + std::to_string(::getpid()) + ".json");
    std::ofstream(script, std::ios::binary | std::ios::trunc) << run.script;
    o.script = script;
    o.trace = "/dev/null";  // traced as in a real run, and the game's lines kept off the test's output
    Watch watch(run);
    o.onInput = [&watch, &after](int frame) {
        watch.Frame(frame);
        if (after) after(frame);
    };
    std::vector<std::string> errors;
    int sink = Log::AddSink([&errors](const LogLine& line) {
        if (line.severity == LogSeverity::Error) errors.emplace_back(line.text);
    });
    std::ostringstream out, err;
    const int exit = Simulator::Run(o, out, err);
    Log::RemoveSink(sink);
    std::error_code ec;
    fs::remove(script, ec);
    std::string failure = watch.Failure();
    if (exit != Simulator::kExitOk) failure = "the run ended with " + std::to_string(exit) + ": " + err.str();
    else if (failure.empty() && !errors.empty()) failure = "an error line: " + errors.front();
    return failure.empty() ? failure : failure + "\n" + Reproduction(run);
}

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Plays runs first..first+count-1 of the base seed; each failure is one test failure.
uint64_t RunSeed(int index) {
    SplitMix mix(BaseSeed() * 1000003 + uint64_t(index));
    return mix.Next();
}

// Plays the run; a failure is one test failure naming the run.
void Check(const SoakRun& run, int index, const std::function<void(int)>& after = {}) {
    const std::string name = "soak run " + std::to_string(index) + " (base seed " + std::to_string(BaseSeed()) + ")";
#ifdef RS_SOAK_UNDER_ASAN
    g_current = name + "\n" + Reproduction(run);
    __sanitizer_set_death_callback(PrintCurrentRun);
#endif
    std::string failure = Play(run, after);
#ifdef RS_SOAK_UNDER_ASAN
    __sanitizer_set_death_callback(nullptr);
#endif
    EXPECT_TRUE(failure.empty()) << name << ", level " << run.level << ": " << failure;
}

// Counts the levels built.
class Builds final : public TraceObserver {
public:
    void Event(std::string_view name) override { count += name == "OnLevelBuilt"; }
    void Setting(std::string_view key, int value) override {
        if (key == "level") levels.insert(value);
    }
    int count = 0;
    std::set<int> levels{1};  // a fresh start plays level 1, then progress moves on
};

constexpr int kShards = 4;
constexpr int kRunsPerShard = 55;  // 220 levels in all, spread evenly over the level list
}  // namespace

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, RandomTapsAndPressesNeverLeaveInputStuck) {
    for (int i = GetParam() * kRunsPerShard; i < (GetParam() + 1) * kRunsPerShard; ++i) Check(MakeRun(RunSeed(i), i), i);
    std::printf("soak: %d levels played, peak RSS %ld KiB\n", kRunsPerShard, PeakRssKb());
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, kShards));

// One session, as a player plays on, level after level, with the same checks. In the
// release build also the heap, which is counted at each level's build: it differs from
// level to level and grows while the first levels reach code for the first time, so the
// smallest count over the 22 builds up to the 110th must not be exceeded by the smallest
// over the 22 up to the 220th (it holds steady from about the 90th build on; a block lost per
// level would add 110).
TEST(SoakSession, LevelAfterLevelInOneRunTheLiveHeapDoesNotGrow) {
#ifdef RS_SOAK_UNDER_ASAN
    constexpr int kLevels = 22;  // the checks only: the sanitizers make each level slow
#else
    constexpr int kLevels = 110;
#endif
    [[maybe_unused]] constexpr int kWindow = 22;
    const int index = kShards * kRunsPerShard;
    SoakRun run = MakeSession(RunSeed(index), 2 * kLevels + 2);
    Builds builds;
    TraceHooks::Scoped observe(builds);
    std::vector<long> blocks;  // at each build
    Check(run, index, [&](int) {
        if (builds.count == int(blocks.size())) return;
#ifdef RS_SOAK_UNDER_ASAN
        blocks.resize(size_t(builds.count));
#else
        blocks.resize(size_t(builds.count), HeapCount::LiveBlocks());  // the first input step after a build
#endif
    });
    ASSERT_GE(builds.count, 2 * kLevels) << "the session built only " << builds.count << " levels\n" << Reproduction(run);
    EXPECT_EQ(builds.levels.size(), ShippedLevels().list.names.size()) << "the session did not reach every level";
#ifdef RS_SOAK_UNDER_ASAN
    std::printf("soak: %d levels built in one session; peak RSS %ld KiB\n", builds.count, PeakRssKb());
#else
    auto least = [&](int last) { return *std::min_element(blocks.begin() + (last - kWindow), blocks.begin() + last); };
    const long afterN = least(kLevels), after2N = least(2 * kLevels);
    std::printf("soak: %d levels built in one session, at least %ld live heap blocks at builds %d to %d, %ld at %d "
                "to %d; peak RSS %ld KiB\n", builds.count, afterN, kLevels - kWindow + 1, kLevels, after2N,
                2 * kLevels - kWindow + 1, 2 * kLevels, PeakRssKb());
    EXPECT_LE(after2N, afterN) << "the live heap grew by " << (after2N - afterN) << " blocks\n" << Reproduction(run);
#endif
}

// The watch itself: input held blocked by force after the start is reported, with the line
// and the script that replay the run.
TEST(SoakWatch, AStuckInputIsReportedWithItsReproduction) {
    SoakRun run = MakeRun(RunSeed(0), 1);  // level 2, past the tutorial
    run.steps = {Press(2, "StartButton")};
    run.script = ScriptText(run.steps);
    std::string failure = Play(run, [](int frame) {
        if (frame < 20) return;
        if (auto* im = Scene::Current()->FindObjectOfType<InputManager>()) im->isBlocked = true;
    });
    EXPECT_NE(failure.find("with no panel open"), std::string::npos) << failure;
    EXPECT_NE(failure.find("reproduce with: rootswing-sim --set level=2 --set level_c="), std::string::npos) << failure;
    EXPECT_NE(failure.find(R"([{"frame":2,"press":"StartButton"}])"), std::string::npos) << failure;
}
