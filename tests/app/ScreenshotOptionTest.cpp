// The simulator's headless shot option: its rules, and a picture of the screen's size, or
// a failed run that says why.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

#include "app/lib/Screenshot.h"
#include "app/lib/SimOptions.h"
#include "app/lib/Simulator.h"

namespace fs = std::filesystem;

namespace {
// Checks the rules for the shot options by parsing argument lists, then runs the simulator
// in-process and reads the written picture's size back. The parsing test never starts a run; the
// other passes one SimOptions through two runs, first with a writable target and then with a path
// inside a folder that was never made. Its files live in a temporary folder named after the
// process id, which goes away with its contents when the test's scope ends, even if an ASSERT
// returns early.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("rs-shot-option-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec; an exception thrown out of
        // this destructor would end the whole test process.
        fs::remove_all(path, ec);
    }
};
}  // namespace

TEST(ScreenshotOption, ShotFrameMustLieWithinTheRunAndNeedsAShot) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int frame;  // the picture's frame when ok
    } cases[] = {
        {{"--shot", "a.png"}, true, 599},  // the run's last frame
        {{"--shot-frame", "5", "--frames", "10", "--shot", "a.png"}, true, 5},
        {{"--shot=a.png", "--shot-frame=0", "--frames=1"}, true, 0},
        {{"--shot", "a.png", "--shot-frame", "10", "--frames", "10"}, false, 0},
        {{"--shot", "a.png", "--shot-frame", "-1"}, false, 0},
        {{"--shot-frame", "3"}, false, 0},
        {{"--shot", ""}, false, 0},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        SimArguments parsed = ParseSimArguments(c.args);
        EXPECT_EQ(parsed.ok, c.ok) << parsed.error;
        if (parsed.ok) {
            ASSERT_TRUE(parsed.options.shot.has_value());
            // An unset shotFrame means the last frame: 600 frames by default give 600 - 1 = 599.
            // Frames count from 0, so with --frames 10 the highest accepted is 9, and 10 is
            // refused.
            EXPECT_EQ(parsed.options.shotFrame.value_or(parsed.options.frames - 1), c.frame);
        } else {
            EXPECT_FALSE(parsed.error.empty());
        }
    }
}

TEST(ScreenshotOption, WritesAPictureOfTheScreenSizeOrSaysWhyNot) {
    if (!Screenshot::Available()) GTEST_SKIP() << "built without headless GL";
    TempDir tmp;
    SimOptions o;
    o.frames = 3;
    o.screenWidth = 270;
    o.screenHeight = 480;
    o.shot = tmp.path / "shot.png";
    std::ostringstream out, err;
    ASSERT_EQ(Simulator::Run(o, out, err), Simulator::kExitOk) << err.str();
    int width = 0, height = 0, channels = 0;
    // stbi_info reads the dimensions without decoding the pixels, so this checks the picture's
    // size and not its content.
    ASSERT_TRUE(stbi_info(o.shot->string().c_str(), &width, &height, &channels));
    EXPECT_EQ(width, 270);
    EXPECT_EQ(height, 480);

    // A picture that cannot be written fails the run, with the reason on one line.
    o.shot = tmp.path / "missing-folder" / "shot.png";
    std::ostringstream out2, err2;
    EXPECT_EQ(Simulator::Run(o, out2, err2), Simulator::kExitUnusable);
    EXPECT_NE(err2.str().find("cannot take the shot"), std::string::npos) << err2.str();
}
