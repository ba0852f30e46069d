// The simulator run in-process: a small scene and script whose trace is compared with an
// expected file, determinism, the data folder, and the exit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/lib/Simulator.h"
#include "game/flow/EventManager.h"
#include "platform/core/Core.h"
#include "platform/core/TraceHooks.h"
#include "platform/analytics/Analytics.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/TextLabel.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {
// Shows each kind of trace line: set-up reports, a timed blink, taps with their position,
// a button's operation, and the shared random generator's first number.
class SimProbe final : public Component {
    RS_COMPONENT(SimProbe)
public:
    Ref<GameObject> blinker;
    Ref<TextLabel> label;
    static void Reflect(TypeBuilder<SimProbe>& t) {
        t.Field("blinker", &SimProbe::blinker).Field("label", &SimProbe::label).Operation("Play", &SimProbe::Play);
    }

    // The order of these calls matters, because the trace is compared byte for byte with the
    // expected file: moving one can move its line.
    void Awake() override {
        RefreshRate r = Application::DisplayRefreshRate();
        // Integer division drops any fraction, and a denominator of 0 counts as 1 so that it
        // cannot divide by zero. ProbeRun's 120/1 gives 120.
        Application::SetTargetFrameRate(static_cast<int>(r.numerator / (r.denominator ? r.denominator : 1)));
        // Counts the runs that shared one data folder: the first stores 1, the next reads that and
        // stores 2. The data folder test tells a kept folder from a fresh one by this number.
        Prefs::SetInt("probe", Prefs::GetInt("probe", 0) + 1);
        TraceHooks::Event("OnProbeAwake");
        // This draw is what makes the trace depend on the seed.
        Log::Info("random " + std::to_string(Random::Range(0, 1000)));
        // Set up while the scene is still being loaded: the trace names the final path.
        if (TextLabel* l = label.Get()) l->SetText("ready");
    }
    void Start() override { StartCoroutine(Blink()); }
    void Update() override {
        // Frames without a new pointer-down add nothing to the trace from here.
        if (!Input::GetPointerDown()) return;
        char text[64];
        std::snprintf(text, sizeof text, "pointer down at (%.1f, %.1f)", Input::PointerPosition().x,
                      Input::PointerPosition().y);
        Log::Info(text);
        TraceHooks::Sound("tap");
        // The count goes up only when the label is there, since the increment sits inside the
        // guarded call.
        if (TextLabel* l = label.Get()) l->SetText("taps: " + std::to_string(++_taps));
    }
    // With ProbeRun's settings level_inf is 7, the level number the first test looks for in
    // analytics.jsonl; the 1 is used only when the setting is absent.
    void Play() {
        Analytics::LevelStarted(Prefs::GetInt("level_inf", 1));
        TraceHooks::Music(true);
    }

private:
    // Never finishes by itself: it toggles the blinker after every wait. At 1/60 s a frame, a run
    // of 20 frames lasts a third of a second, enough for a few toggles.
    Sequence Blink() {
        for (;;) {
            co_await Wait::Seconds(0.1);
            // The reference is looked up again after each wait, so a blinker that has gone is
            // skipped and not used through an old pointer.
            if (GameObject* b = blinker.Get()) b->SetActive(!b->ActiveSelf());
        }
    }
    int _taps = 0;
};
RS_REGISTER_COMPONENT(SimProbe, Component)

const std::filesystem::path kData = std::filesystem::path(RS_SOURCE_DIR) / "tests/app/data/sim";

// The valid base that the probe tests start from and then change in one or two places. Only the
// data folder and the trace path depend on the folder passed in, so two calls with different
// folders describe the same run. The refresh rate and seed differ from the defaults of 60/1 and 1,
// so an option that was ignored could show in the trace.
SimOptions ProbeRun(const TempFolder& folder) {
    SimOptions o;
    o.assetsFolder = kData / "assets";
    o.script = kData / "script.json";
    o.frames = 20;
    o.seed = 5;
    o.refresh = {120, 1};
    o.settings = {{"level_inf", 7}};
    o.dataFolder = folder / "data";
    o.trace = (folder / "trace.jsonl").string();
    return o;
}

struct Outcome {
    int code;
    std::string out, err;
};

Outcome RunSim(const SimOptions& o) {
    // The probe has to be registered before the run loads a scene that uses it. This is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(RegisterTypes<SimProbe>());
    std::ostringstream out, err;
    int code = Simulator::Run(o, out, err);
    return {code, out.str(), err.str()};
}
}  // namespace

TEST(SimulatorTest, ARunTracesWhatHappenedAsTheExpectedFileSays) {
    TempFolder folder("sim");
    Outcome r = RunSim(ProbeRun(folder));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(TempFolder::Read(folder / "trace.jsonl"), TempFolder::Read(kData / "expected-trace.jsonl"));
    // The analytics stand-in recorded into the data folder too.
    EXPECT_NE(TempFolder::Read(folder / "data/analytics.jsonl").find("\"level\":7"), std::string::npos);
}

// Runs a and b differ only in their folders, so equal traces also show that no folder path or
// clock time gets into them. Run c changes the seed alone.
TEST(SimulatorTest, TheSameArgumentsGiveTheSameBytesAndTheSeedMatters) {
    TempFolder a("sim-a"), b("sim-b"), c("sim-c");
    SimOptions oa = ProbeRun(a), ob = ProbeRun(b), oc = ProbeRun(c);
    oc.seed = 6;
    ASSERT_EQ(RunSim(oa).code, 0);
    ASSERT_EQ(RunSim(ob).code, 0);
    ASSERT_EQ(RunSim(oc).code, 0);
    std::string ta = TempFolder::Read(a / "trace.jsonl");
    EXPECT_EQ(ta, TempFolder::Read(b / "trace.jsonl"));
    EXPECT_NE(ta, TempFolder::Read(c / "trace.jsonl"));
}

TEST(SimulatorTest, ANamedDataFolderIsKeptAndATemporaryOneRemoved) {
    TempFolder folder("sim");
    SimOptions o = ProbeRun(folder);
    o.script.reset();
    // A trace of "-" goes to the run's output stream, which is why the checks below search
    // Outcome::out and not a file.
    o.trace = "-";
    ASSERT_EQ(RunSim(o).code, 0);
    // The same options again, so the same data folder: the probe count of 1 left by the first run
    // becomes 2.
    Outcome second = RunSim(o);
    ASSERT_EQ(second.code, 0);
    EXPECT_NE(second.out.find("\"settings\": {\"level_inf\": 7, \"probe\": 2}}"), std::string::npos) << second.out;

    // The fresh run's folder is made under TMPDIR; a private one keeps other runs of the
    // suite, in parallel, out of the count.
    const std::filesystem::path tmp = folder / "tmp";
    std::filesystem::create_directories(tmp);
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer getenv returned. After that, oldTmp only
    // tells whether the variable was set at all.
    const std::string savedTmp = oldTmp ? oldTmp : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    // Counts the entries whose name starts with the prefix: rfind with position 0 can match only
    // at the start.
    auto leftovers = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(tmp))
            if (e.path().filename().string().rfind("rootswing-sim-", 0) == 0) ++n;
        return n;
    };
    o.dataFolder.reset();
    Outcome fresh = RunSim(o);
    const int left = leftovers();
    // Restored before the next ASSERT, which returns from the test when it fails and would leave
    // later tests with a TMPDIR that has been deleted.
    if (oldTmp) setenv("TMPDIR", savedTmp.c_str(), 1); else unsetenv("TMPDIR");
    ASSERT_EQ(fresh.code, 0);
    // A count of 1 shows that the run started from empty preferences and not from the named folder
    // used above.
    EXPECT_NE(fresh.out.find("\"settings\": {\"level_inf\": 7, \"probe\": 1}}"), std::string::npos) << fresh.out;
    EXPECT_EQ(left, 0);
}

// A freed scene does not disable its components: runs in one process (tests, the soak)
// would otherwise pile up every run's hub subscriptions.
TEST(SimulatorTest, ARunOfTheGameLeavesNoSubscriptionsInTheHub) {
    // No assets folder or script is named, so this plays the default assets and not the probe
    // scene.
    SimOptions o;
    o.frames = 5;
    for (int run = 0; run < 2; ++run) {
        std::ostringstream out, err;
        ASSERT_EQ(Simulator::Run(o, out, err), Simulator::kExitOk) << err.str();
        // Checked after each run, so a leak shows at once and not only as a sum at the end.
        for (const char* event : {"OnLevelBuilt", "OnLevelStarted", "OnLevelCompleted", "OnLevelDestroyed"})
            EXPECT_EQ(EventManager::SubscriberCount(event), 0u) << event << " after run " << run + 1;
    }
}

TEST(SimulatorTest, UnusableInputsStopTheRunWithTheirExitCode) {
    TempFolder folder("sim");
    TempFolder::Write(folder / "malformed.json", "[{\"frame\": 1, ");
    TempFolder::Write(folder / "object.json", "{\"frame\": 1}");
    TempFolder::Write(folder / "unknown.json", "[{\"frame\": 1, \"swipe\": [1, 2]}]");
    // The doubled backslash leaves the JSON escape \n in the file, so the parsed action name holds
    // a real line break. The expected message shows it escaped again, which keeps the error on one
    // line.
    TempFolder::Write(folder / "linebreak.json", "[{\"frame\": 1, \"ta\\np\": [1, 2]}]");
    TempFolder::Write(folder / "zero.json", "[{\"frame\": 0, \"tap\": [1, 2]}]");
    TempFolder::Write(folder / "negative.json", "[{\"frame\": -3, \"press\": \"A\"}]");
    TempFolder::Write(folder / "two.json", "[{\"frame\": 2, \"press\": \"A\", \"tap\": [1, 2]}]");
    TempFolder::Write(folder / "badtap.json", "[{\"frame\": 2, \"tap\": [1]}]");
    std::filesystem::create_directories(folder / "folder");
    struct Case {
        const char* label;
        std::function<void(SimOptions&)> change;
        int code;
        std::string err;
    };
    const std::string dir = folder.Path().string();
    // Exit code 2 stands for a script that cannot be used, 3 for an assets folder or trace that
    // cannot. /dev/full opens without trouble but refuses every write for lack of space, so that
    // row passes only if the run checks its writes and not just the opening.
    const Case cases[] = {
        {"unreadable script", [&](SimOptions& o) { o.script = folder / "missing.json"; }, 2,
         "rootswing-sim: cannot read the script " + dir + "/missing.json\n"},
        {"malformed script", [&](SimOptions& o) { o.script = folder / "malformed.json"; }, 2,
         "rootswing-sim: script " + dir + "/malformed.json: not valid JSON\n"},
        {"script not a list", [&](SimOptions& o) { o.script = folder / "object.json"; }, 2,
         "rootswing-sim: script " + dir + "/object.json: expected an array of steps\n"},
        {"unknown action", [&](SimOptions& o) { o.script = folder / "unknown.json"; }, 2,
         "rootswing-sim: script " + dir + "/unknown.json: step 1: unknown action \"swipe\" (press, tap or tapObject)\n"},
        {"unknown action with a line break", [&](SimOptions& o) { o.script = folder / "linebreak.json"; }, 2,
         "rootswing-sim: script " + dir + "/linebreak.json: step 1: unknown action \"ta\\np\" (press, tap or tapObject)\n"},
        {"step at frame 0", [&](SimOptions& o) { o.script = folder / "zero.json"; }, 2,
         "rootswing-sim: script " + dir + "/zero.json: step 1: frame 0 is not 1 or later (frame 0 is the set-up)\n"},
        {"step below frame 0", [&](SimOptions& o) { o.script = folder / "negative.json"; }, 2,
         "rootswing-sim: script " + dir + "/negative.json: step 1: frame -3 is not 1 or later (frame 0 is the set-up)\n"},
        {"two actions", [&](SimOptions& o) { o.script = folder / "two.json"; }, 2,
         "rootswing-sim: script " + dir + "/two.json: step 1: has more than one action\n"},
        {"tap without two numbers", [&](SimOptions& o) { o.script = folder / "badtap.json"; }, 2,
         "rootswing-sim: script " + dir + "/badtap.json: step 1: \"tap\" needs [x, y] in pixels\n"},
        {"script is a folder", [&](SimOptions& o) { o.script = folder / "folder"; }, 2,
         "rootswing-sim: cannot read the script " + dir + "/folder\n"},
        {"assets folder missing", [&](SimOptions& o) { o.assetsFolder = folder / "nowhere"; }, 3,
         "rootswing-sim: cannot read the assets folder " + dir + "/nowhere\n"},
        {"assets folder is a file", [&](SimOptions& o) { o.assetsFolder = folder / "zero.json"; }, 3,
         "rootswing-sim: cannot read the assets folder " + dir + "/zero.json\n"},
        {"trace unwritable", [&](SimOptions& o) { o.trace = dir + "/nowhere/trace.jsonl"; }, 3,
         "rootswing-sim: cannot write the trace " + dir + "/nowhere/trace.jsonl\n"},
        {"trace fills the disk", [&](SimOptions& o) { o.trace = "/dev/full"; }, 3,
         "rootswing-sim: cannot write the trace /dev/full\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts again from options that work, so its one change is the only cause of
        // the failure.
        SimOptions o = ProbeRun(folder);
        c.change(o);
        Outcome r = RunSim(o);
        EXPECT_EQ(r.code, c.code);
        // The whole error text is compared, so a second message or a missing line end fails the
        // case too.
        EXPECT_EQ(r.err, c.err);
    }
}
