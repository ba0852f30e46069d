// The tutorial level played through the simulator on the real scene and level data.
#include "app/lib/Simulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// One trace line together with the frame number parsed from it, so that searches can be limited to
// a span of frames.
struct Line {
    int frame;
    std::string text;
};

// Writes the script into a directory named after the process id, runs the simulator on it with a
// trace file, and reads the trace back before deleting the directory. The process id keeps test
// processes running side by side out of each other's files. A failed run is recorded with EXPECT,
// so reading still goes on with whatever trace was written.
std::vector<Line> RunTutorial(const std::string& script, int frames, double dt) {
    fs::path dir = fs::temp_directory_path() / ("rs-tutorial-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the simulator opens the script.
    std::ofstream(dir / "script.json") << script;
    SimOptions o;
    o.frames = frames;
    o.dt = dt;
    o.script = dir / "script.json";
    o.trace = (dir / "trace.jsonl").string();
    std::ostringstream out, err;
    EXPECT_EQ(Simulator::Run(o, out, err), Simulator::kExitOk) << err.str();
    std::vector<Line> lines;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string l; std::getline(in, l);) {
        // Takes the number after the line's first colon, so the frame has to be the first field of
        // a trace line. std::stoi stops at the comma behind it, and throws if no number is there.
        int frame = std::stoi(l.substr(l.find(':') + 1));
        lines.push_back({frame, l});
    }
    fs::remove_all(dir);
    return lines;
}

// Searches in file order and returns -1 when nothing matches, which makes the ASSERT_GT checks
// below fail instead of passing on a missing event.
int FirstFrame(const std::vector<Line>& lines, const std::string& needle, int from = 0) {
    for (auto& l : lines)
        if (l.frame >= from && l.text.find(needle) != std::string::npos) return l.frame;
    return -1;
}

// The span is half open: a match on frame from counts, one on frame to does not.
int Count(const std::vector<Line>& lines, const std::string& needle, int from, int to) {
    int n = 0;
    for (auto& l : lines)
        if (l.frame >= from && l.frame < to && l.text.find(needle) != std::string::npos) ++n;
    return n;
}
}  // namespace

class TutorialLevelRun : public ::testing::TestWithParam<double> {};

TEST_P(TutorialLevelRun, TeachesTheTapInTwoGuidedSteps) {
    const double dt = GetParam();
    // Turns seconds into the nearest frame number, so one script fits all four frame times: 0.1 s
    // is frame 3 at 1/30 and frame 14 (from 14.4) at 1/144.
    auto at = [dt](double seconds) { return static_cast<int>(std::lround(seconds / dt)); };
    // Start; the second turner first (nothing); the first; then the second.
    std::ostringstream script;
    script << R"([{"frame": )" << at(0.1) << R"(, "press": "StartButton"}, {"frame": )" << at(0.35)
           << R"(, "tapObject": "Turner2"}, {"frame": )" << at(0.7) << R"(, "tapObject": "Turner1"}, {"frame": )"
           << at(2.0) << R"(, "tapObject": "Turner2"}])";
    const int frames = at(4.5);
    auto lines = RunTutorial(script.str(), frames, dt);
    const std::string shown = R"("object": "Caption", "path": "Tutorial/Tutorial/TutorialCanvas/Caption", "value": true)";
    const std::string second = R"("value": "Good, now touch this!")";
    const int started = FirstFrame(lines, R"("type": "event", "name": "OnLevelStarted")");
    // The press is scripted for frame at(0.1) and the event is expected one frame later: at 1/60,
    // press on 6 and start on 7.
    EXPECT_EQ(started, at(0.1) + 1);
    EXPECT_EQ(FirstFrame(lines, shown), started) << "the caption (authored as \"Touch this!\") shows when the level starts";
    EXPECT_EQ(Count(lines, R"("name": "rotate")", at(0.35), at(0.7)), 0) << "the second turner cannot be tapped first";
    int swing = FirstFrame(lines, R"("name": "rotate")", at(0.7));
    ASSERT_GT(swing, at(0.7));
    int caption = FirstFrame(lines, second);
    // The swing's sound plays as it starts; the caption changes in the first frame in which the
    // turner has turned by more than the condition's 0.16 degrees: the next frame at 30 and 60
    // frames a second, the one after at 120 and 144 (the eased swing starts slowly).
    EXPECT_GE(caption, swing);
    EXPECT_LE(caption, swing + (dt < 1.0 / 100 ? 2 : 1)) << "the caption changes as the first turner starts turning";
    int secondSwing = FirstFrame(lines, R"("name": "rotate")", at(2.0));
    EXPECT_GT(secondSwing, at(2.0)) << "the second turner can be tapped now";
    int completed = FirstFrame(lines, R"("name": "OnLevelCompleted")");
    ASSERT_GT(completed, secondSwing) << "solving the second root completes the level";
    EXPECT_EQ(FirstFrame(lines, R"("object": "Caption", "path": "Tutorial/Tutorial/TutorialCanvas/Caption", "value": false)"),
              completed)
        << "completing the level hides the caption";
    for (auto& l : lines) EXPECT_EQ(l.text.find(R"("severity": "error")"), std::string::npos) << l.text;
}

// The suffix is the rounded frame rate, such as dt1_144, because a test name may not contain the
// decimal point of the raw value.
INSTANTIATE_TEST_SUITE_P(FrameTimes, TutorialLevelRun, ::testing::Values(1.0 / 30, 1.0 / 60, 1.0 / 120, 1.0 / 144),
                         [](const auto& info) { return "dt1_" + std::to_string(std::lround(1 / info.param)); });
