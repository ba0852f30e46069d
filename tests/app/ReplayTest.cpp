// Session recordings: a session played as the games play it (a wall clock that jitters and
// stalls, taps at the pieces as the player sees them, the screen turned and back, the Back
// key) and replayed by the simulator gives the same trace line for line; the recording's
// own bounds and its parser's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/GameAudio.h"
#include "app/lib/MainScene.h"
#include "app/lib/Recording.h"
#include "app/lib/RecordingFiles.h"
#include "app/lib/Simulator.h"
#include "app/lib/TapTarget.h"
#include "app/lib/Trace.h"
#include "app/lib/TraceSession.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/FileAnalyticsSink.h"
#include "platform/assets/Resources.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/prefs/FilePrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/prefs/TempFolder.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {
// Collects the recording in a string that the caller owns and that must outlive the recorder.
// Write always succeeds, so a recorder on top of it never meets a failed write and its own bound
// can be tested alone.
class StringSink final : public RecordingSink {
public:
    explicit StringSink(std::string& text) : _text(text) {}
    bool Write(std::string_view bytes) override {
        _text.append(bytes);
        return true;
    }

private:
    std::string& _text;
};

// A wall clock as a busy phone gives it: frames of 1/144 to 1/30 s, and now and then a
// stall longer than the frame loop's clamp.
class JitteryClock final : public Clock {
public:
    // Advances one frame at a time up to the one asked for, so asking twice for a frame gives the
    // same time. Frames must not go backwards, as _now is not rewound.
    double Now(int frame) override {
        for (; _frame < frame; ++_frame) {
            // A linear congruential step; the unsigned product wraps at 64 bits by definition, so
            // the sequence is the same on every platform.
            _state = _state * 6364136223846793005ULL + 1442695040888963407ULL;
            // The top 53 bits divided by 2^53 give a value from 0 up to but not including 1, which
            // a double holds exactly.
            double u = double(_state >> 11) / 9007199254740992.0;
            // Frames 50, 147, 244 and so on stall for 0.3 s. Otherwise u = 0 gives about 6.9 ms
            // and u near 1 about 33.3 ms.
            _now += (_frame % 97 == 50) ? 0.3 : 1.0 / 144 + u * (1.0 / 30 - 1.0 / 144);
        }
        // The sine moves the time by at most 0.1 microseconds, far less than the shortest step, so
        // the clock still only goes forward.
        return _now + 1e-7 * std::sin(double(frame));  // below a microsecond: the recording rounds it away
    }
    bool IsSimulated() const override { return false; }
    // The same 1/60 is handed to the recorder in PlaySession; the two have to agree for the first
    // frame to replay alike.
    double FirstDelta() const override { return 1.0 / 60.0; }

private:
    int _frame = 0;
    double _now = 0;
    // A fixed start, so the jitter and the stalls are the same in each test run.
    uint64_t _state = 7;
};

// Counts lines and not occurrences: a line that holds the text twice adds one.
int CountLines(const LogCapture& log, std::string_view text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(text) != std::string::npos;
    return n;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// What one played session leaves behind: the recording to replay and the trace that the replay has
// to match.
struct Session {
    std::string recording;
    std::string trace;
};

// Plays Level04 (its first tap on Y1 crashes) to a win and on to the next level, with the
// desktop game's order of things each frame.
Session PlaySession(const fs::path& data) {
    Session s;
    // The store has to be in place before the SetInt calls, so that the starting settings land in
    // this session's folder.
    Prefs::SetStore(std::make_unique<FilePrefsStore>(data));
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(data));
    Prefs::SetInt("level", 5);
    Prefs::SetInt("level_inf", 5);
    Prefs::SetInt("sound", 0);
    Application::SetDisplayRefreshRate({120, 1});
    // A recording's header holds the screen, density, insets, refresh rate and settings, so all of
    // these are set before the recorder is made.
    Screen::SetSize(780, 1688);
    Screen::SetPixelsPerDp(2);
    Screen::SetSafeAreaInsets({0, 0, 47, 34});
    const uint64_t seed = 0x5eed;
    // The generator and the recorder get the same seed; with different ones the replay would draw
    // other random numbers than the session did.
    Random::InitState(seed);
    GameAudio::RegisterGameSounds();
    {
        Scene scene;
        std::ostringstream out;
        Trace trace(&out);
        TraceSession traced(scene, trace, false);
        traced.ObserveSettings();
        SessionRecorder recorder(std::make_unique<StringSink>(s.recording), "test", seed, 1.0 / 60.0);
        // The loop gets its time through the recorder's wrapper, so the times written down are the
        // ones the session ran on.
        FrameLoop loop(scene, recorder.RecordClock(std::make_unique<JitteryClock>()));
        LoadMainScene();
        struct Tap {
            double at;
            const char* object;
        } taps[] = {{0.5, "StartButton"}, {2.0, "Y1"}, {4.5, "Y2"}, {6.5, "P1"}, {8.5, "Y1"}, {12.5, "NextButton"}};
        size_t next = 0;
        // Bounded by game time and not by a frame count, because the jittery clock makes the
        // number of frames per second uneven.
        while (Time::GameTime() < 15.0) {
            int frame = loop.NextFrame();
            // At most one tap per frame, in list order, on the first frame that reaches its time.
            if (next < std::size(taps) && Time::GameTime() >= taps[next].at) {
                if (GameObject* target = scene.Find(taps[next].object)) {
                    std::optional<Vector2> p;
                    // A UI object is tapped at the centre of its screen rectangle, so x = 100 with
                    // width 80 gives 140. Other objects go through the tap target helper, which
                    // may find no point.
                    if (target->GetComponent<RectTransform>()) {
                        UiRect r = ScreenRectOf(*target);
                        p = Vector2{r.x + r.width / 2, r.y + r.height / 2};
                    } else {
                        p = TapTargetScreenPoint(*target);
                    }
                    if (p) {
                        // The recorder and the game get the same point on the same frame; a
                        // difference in either would make the replay part from the session.
                        recorder.Press(frame, *p);
                        Input::InjectPointerDown(*p);
                    }
                }
                // Moves on even when the object or its point was missing, so a tap is skipped and
                // not retried. The counts in the replay test reveal a session that went astray.
                ++next;
            }
            // The phone turned to landscape and back between taps; a Back press with nothing open.
            if (frame == 200) Screen::SetSize(1688, 780), Screen::SetSafeAreaInsets({47, 34, 0, 0});
            if (frame == 260) Screen::SetSize(780, 1688), Screen::SetSafeAreaInsets({0, 0, 47, 34});
            if (frame == 300) Screen::SetPixelsPerDp(2.75f);
            // Comes after this frame's taps and screen changes and before the frame runs, so they
            // are recorded under the frame that first sees them.
            recorder.BeforeFrame(frame, frame == 330 ? 1 : 0);
            loop.RunFrame();
        }
        // The recording is read once this function returns, so what the recorder still holds must
        // reach the string.
        recorder.Flush();
        Resources::ClearCache();
        // Taken while the scene still stands, so nothing traced during its teardown gets into the
        // comparison.
        s.trace = out.str();
    }
    // Both are global and write to the session's folder; they are dropped so that the replay does
    // not inherit them.
    Analytics::SetSink(nullptr);
    Prefs::SetStore(nullptr);
    return s;
}
}  // namespace

TEST(Replay, ARecordedSessionReplaysToTheSameTraceLineForLine) {
    // Two folders, so the replay has to get its settings from the recording and cannot pick them
    // up from files the session left.
    TempFolder data("replay-session"), replayData("replay-run");
    Session played = PlaySession(data.Path());
    fs::path file = data / "session.jsonl";
    std::ofstream(file) << played.recording;

    SimOptions o;
    o.replay = file;
    o.dataFolder = replayData.Path();
    o.trace = "-";
    std::ostringstream out, err;
    ASSERT_EQ(Simulator::Run(o, out, err), Simulator::kExitOk) << err.str();
    // A recording from another version is reported but still played, which the exit code above
    // confirms.
    EXPECT_NE(err.str().find("was made by version test, this is " RS_VERSION), std::string::npos) << err.str();
    std::vector<std::string> replayed = Lines(out.str()), original = Lines(played.trace);
    ASSERT_FALSE(replayed.empty());
    EXPECT_NE(replayed.back().find("\"type\": \"end\""), std::string::npos);
    replayed.pop_back();  // the simulator's closing summary
    // Checked before the loop, which uses one index for both vectors.
    ASSERT_EQ(replayed.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) ASSERT_EQ(replayed[i], original[i]) << "line " << i + 1;

    // The session did what it set out to: a crash, the seats, the win, the next level.
    auto count = [&](const char* text) {
        size_t n = 0;
        for (const std::string& line : original) n += line.find(text) != std::string::npos;
        return n;
    };
    // These guard against two traces that agree only because little happened. The session starts
    // at level 5, so a start of level 6 shows that the win led on.
    EXPECT_GT(count("\"type\": \"contact\""), 3u);
    EXPECT_GE(count("\"name\": \"OnLevelCompleted\""), 1u);
    EXPECT_GE(count("\"call\": \"started\", \"level\": 6"), 1u);
    EXPECT_EQ(count("\"type\": \"log\", \"severity\": \"error\""), 0u);
}

TEST(Replay, TheRecorderStopsAtItsBoundWithOneLineAndEndsOnWholeLines) {
    std::string text;
    LogCapture log;
    {
        // The inner scope ends the recorder before the text is examined, so whatever it writes on
        // closing is included.
        SessionRecorder recorder(std::make_unique<StringSink>(text), "test", 1, 1.0 / 60.0);
        std::unique_ptr<Clock> clock = recorder.RecordClock(std::make_unique<FixedClock>(1.0 / 60.0));
        // Even at 30 bytes a press, 200000 frames would come to 6000000 bytes, well past the
        // bound, and the loop keeps calling the recorder after it has stopped.
        for (int frame = 0; frame < 200000; ++frame) {
            recorder.Press(frame, {123.456f, 789.25f});
            recorder.BeforeFrame(frame, 0);
            clock->Now(frame);
        }
        EXPECT_FALSE(recorder.Active());
    }
    EXPECT_LE(text.size(), kMaxRecordingBytes);
    // Stopping far too early would also satisfy the upper limit, so the size must come within 1000
    // bytes of it.
    EXPECT_GT(text.size(), kMaxRecordingBytes - 1000);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(CountLines(log, "The session recording stops at"), 1);
    RecordingParse parsed = ParseRecording(text);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_GT(parsed.recording.clock.size(), 10000u);
    // Exact equality is meant: the float has to survive being written as text and read back.
    EXPECT_EQ(parsed.recording.inputs.front().position.x, 123.456f);
}

TEST(Replay, TheDataFolderKeepsTheNewestFiveAndFollowsNoLink) {
    TempFolder data("replay-files"), outside("replay-outside");
    // Seven sessions against a limit of five: numbers 1 and 2 are removed, yet the numbering goes
    // on upwards and is not reused.
    for (int i = 0; i < 7; ++i) {
        fs::path file;
        auto sink = RecordingFiles::OpenNewSession(data.Path(), &file);
        ASSERT_TRUE(sink);
        EXPECT_EQ(file.filename().string(), "session-" + std::to_string(i + 1) + ".jsonl");
        EXPECT_TRUE(sink->Write("x\n"));
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data / "replays")) names.push_back(e.path().filename().string());
    // A directory lists its entries in no set order. Plain string order works here because the
    // numbers have one digit.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"session-3.jsonl", "session-4.jsonl", "session-5.jsonl",
                                               "session-6.jsonl", "session-7.jsonl"}));

    // A link among the sessions, pointing out of the folder: never written through, and
    // removed as a name only when it is among the oldest.
    fs::create_symlink(outside / "target", data / "replays" / "session-8.jsonl");
    // The link occupies number 8, so the new sessions are 9 to 14. Five are kept, 10 to 14, which
    // pushes the link out along with 9.
    for (int i = 0; i < 6; ++i) {
        fs::path file;
        auto sink = RecordingFiles::OpenNewSession(data.Path(), &file);
        ASSERT_TRUE(sink);
        EXPECT_EQ(file.filename().string(), "session-" + std::to_string(i + 9) + ".jsonl");
        EXPECT_TRUE(sink->Write("x\n"));
    }
    EXPECT_FALSE(fs::exists(outside / "target"));
    // Asks about the link itself; exists would follow it and say false for a dangling link that is
    // still there.
    EXPECT_FALSE(fs::is_symlink(data / "replays" / "session-8.jsonl"));
    // The folder itself a link: refused.
    TempFolder linked("replay-linked");
    fs::create_symlink(outside.Path(), linked / "replays");
    LogCapture log;
    EXPECT_FALSE(RecordingFiles::OpenNewSession(linked.Path()));
    EXPECT_EQ(CountLines(log, "is not a plain folder"), 1);
}

TEST(Replay, DamagedRecordingsAreRefusedWithTheLineAndReason) {
    const std::string header =
        R"({"recording": 1, "version": "t", "seed": 1, "firstFrame": 0.016, "screen": [10, 20], "density": 1, )"
        R"("insets": [0, 0, 0, 0], "refresh": [60, 1], "settings": {}})";
    struct Case {
        std::string text, error;
    } cases[] = {
        {"", "empty"},
        {"{\"level\": 1}", "line 1: not a recording"},
        {R"({"recording": 2})", "line 1: a recording format this build does not know"},
        {header.substr(0, header.size() - 1), "line 1: not a JSON line"},
        {header + "\n{\"frame\": 0, \"clock\": [5, -1]}", "line 2: a clock step is not microseconds"},
        {header + "\n{\"frame\": 1, \"clock\": [5]}", "line 2: the clock skips or repeats a frame"},
        {header + "\n{\"frame\": 3, \"press\": [1, 2]}\n{\"frame\": 2, \"back\": 1}", "line 3: the frames go back in time"},
        {header + "\n{\"frame\": 0, \"press\": [1, 2], \"back\": 1}", "line 2: expected {\"frame\": F, one input}"},
        {header + "\n{\"frame\": 0, \"press\": [1e39, 2]}", "line 2: \"press\" is not [x, y]"},
        {header + "\n{\"frame\": 0, \"swipe\": 1}", "line 2: an input this build does not know"},
        {std::string(kMaxRecordingBytes + 1, ' '), "larger than 1000000 bytes"},
    };
    for (const Case& c : cases) {
        RecordingParse parsed = ParseRecording(c.text);
        EXPECT_FALSE(parsed.ok) << c.error;
        // Compares only the beginning, so the parser may add details after the expected reason.
        EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error);
    }
    RecordingParse fine = ParseRecording(header + "\n{\"frame\": 0, \"clock\": [5, 7]}\n");
    ASSERT_TRUE(fine.ok) << fine.error;
    // The file stores steps and the parser returns running totals: 5, then 5 + 7 = 12
    // microseconds.
    EXPECT_EQ(fine.recording.clock, (std::vector<int64_t>{5, 12}));
}

TEST(Replay, APictureOfAShortReplayComesFromItsLastFrame) {
    // Ten frames, far fewer than a run without a recording has: the picture must still come.
    TempFolder data("replay-short");
    std::ofstream(data / "short.jsonl")
        << R"({"recording": 1, "version": "t", "seed": 1, "firstFrame": 0.016, "screen": [360, 640], "density": 1, )"
        << R"("insets": [0, 0, 0, 0], "refresh": [60, 1], "settings": {}})" << "\n"
        << R"({"frame": 0, "clock": [16667, 16667, 16667, 16667, 16667, 16667, 16667, 16667, 16667]})" << "\n";
    SimOptions o;
    o.replay = data / "short.jsonl";
    o.dataFolder = (data / "run").string();
    // The run's data folder is created before the simulator starts and kept apart from the
    // recording.
    fs::create_directories(data / "run");
    o.shot = data / "last.png";
    std::ostringstream out, err;
    EXPECT_EQ(Simulator::Run(o, out, err), Simulator::kExitOk) << err.str();
    EXPECT_TRUE(fs::exists(*o.shot)) << err.str();
}
