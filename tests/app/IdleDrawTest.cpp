// The real scene at rest draws nothing: once the last tween, swing or particle has ended,
// every frame's draw list is the one last drawn, so the window and the page skip it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/lib/Simulator.h"
#include "platform/core/Scene.h"
#include "platform/render/RedrawGate.h"
#include "platform/render/SceneDrawList.h"

namespace fs = std::filesystem;

namespace {
// Frames drawn in each second of a run of the shipped scene with the given script.
std::vector<int64_t> DrawnPerSecond(const std::string& script, int frames, int level) {
    fs::path dir = fs::temp_directory_path() / ("rs-idle-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path scriptPath = dir / "script.json";
    std::ofstream(scriptPath) << script;
    SceneDrawList builder;
    DrawList list;
    RedrawGate gate;
    std::vector<int64_t> perSecond;
    SimOptions o;
    o.assetsFolder = fs::path(RS_SOURCE_DIR) / "assets";
    o.frames = frames;
    o.script = scriptPath;
    o.settings = {{"level", level}};
    // The scene as the previous frame left it, as the window would draw it.
    o.onInput = [&](int frame) {
        builder.Build(*Scene::Current(), list);
        gate.ShouldDraw(list);
        if (frame % 60 == 59) perSecond.push_back(gate.FramesDrawn());
    };
    std::ostringstream out, err;
    EXPECT_EQ(Simulator::Run(o, out, err), Simulator::kExitOk) << err.str();
    fs::remove_all(dir);
    for (size_t i = perSecond.size(); i-- > 1;) perSecond[i] -= perSecond[i - 1];
    return perSecond;
}
}  // namespace

TEST(IdleDraw, APlayedLevelDrawsOnlyWhileSomethingMoves) {
    // Level02: the start panel, PLAY at 1 s, its first of two winning taps at 3 s.
    auto drawn = DrawnPerSecond(R"([{"frame": 60, "press": "StartButton"}, {"frame": 180, "tapObject": "P1"}])", 600, 3);
    ASSERT_EQ(drawn.size(), 10u);
    EXPECT_LE(drawn[0], 2) << "the start panel is still";
    EXPECT_LE(drawn[2], 1) << "the level in play is still";
    EXPECT_GE(drawn[3], 30) << "the swing draws every frame";
    for (size_t s = 5; s < drawn.size(); ++s) EXPECT_EQ(drawn[s], 0) << "second " << s << ", the seated arm at rest";
}
