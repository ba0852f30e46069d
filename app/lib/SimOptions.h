#pragma once
// The simulator's command line:
//   rootswing-sim [--data DIR] [--assets DIR] [--frames N] [--dt S] [--screen WxH]
//                 [--density D] [--refresh NUM/DEN] [--seed N] [--set KEY=VALUE]... [--script FILE]
//                 [--trace FILE|-] [--shot FILE [--shot-frame N]]
//   rootswing-sim --replay FILE [--data DIR] [--assets DIR] [--set KEY=VALUE]... [--trace FILE|-] [--shot ...]
// Each option also takes its value after "=" (--frames=120).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Time.h"

struct SimOptions {
    // Settings and the analytics record; none: a fresh temporary folder, removed at exit.
    std::optional<std::filesystem::path> dataFolder;
    // none: the default assets root.
    std::optional<std::filesystem::path> assetsFolder;
    int frames = 600;  // frames 0 to frames - 1 run
    double dt = 1.0 / 60.0;
    int screenWidth = 1080;
    int screenHeight = 1920;
    double pixelsPerDp = 1;  // the screen's density: touch targets are sized in dp
    RefreshRate refresh{60, 1};
    uint64_t seed = 1;
    // Integer settings stored before the scene's set-up, in the order given.
    std::vector<std::pair<std::string, int>> settings;
    std::optional<std::filesystem::path> script;
    // A recorded session (Recording.h): its frames, clock, screen, refresh rate, seed,
    // settings (before any given with --set) and input replace those options.
    std::optional<std::filesystem::path> replay;
    // A file, or "-" for standard output; none writes no trace.
    std::optional<std::string> trace;
    // A headless picture (PNG, the screen's size) of frame shotFrame, the last frame when
    // none is given; shotFrame lies within the run's frames.
    std::optional<std::filesystem::path> shot;
    std::optional<int> shotFrame;
    bool help = false;
    // Tool mode: the guide markers' authoring refresh (labels, drag arrows) runs on the
    // loaded scene before the first frame, as an authoring tool would; not part of play.
    bool refreshGuideMarkers = false;
    // In-process runs only (tests, tools): called in every frame's input step, after the
    // script's steps, with the frame number.
    std::function<void(int frame)> onInput;
};

struct SimArguments {
    bool ok = true;
    std::string error;  // one line, when not ok
    SimOptions options;
};

// The arguments after the program's name.
SimArguments ParseSimArguments(const std::vector<std::string>& args);
std::string SimUsage();
