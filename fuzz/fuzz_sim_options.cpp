// The simulator's command line: arguments separated by NUL bytes, as a program receives
// them (so an argument may hold a line break). Any list is refused with one line saying
// why, or read into options the simulator can run with.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/lib/SimOptions.h"
#include "game/flow/GameStateManager.h"
#include "platform/core/FrameLoop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = FuzzSupport::Text(data, size);
    std::vector<std::string> args;
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find('\0', at);
        if (end == std::string_view::npos) end = text.size();
        args.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (!args.empty() && args.back().empty()) args.pop_back();
    SimArguments parsed = ParseSimArguments(args);
    if (!parsed.ok) {
        if (parsed.error.empty() || parsed.error.find('\n') != std::string::npos)
            FuzzSupport::Fail("a refusal that is not one line", "", parsed.error);
        return 0;
    }
    const SimOptions& o = parsed.options;
    if (o.frames < 1) FuzzSupport::Fail("accepted frames below 1", "", std::to_string(o.frames));
    if (!(o.dt > 0) || o.dt > FrameLoop::kMaxDelta) FuzzSupport::Fail("accepted a frame time out of range", "", std::to_string(o.dt));
    if (o.screenWidth < 1 || o.screenHeight < 1) FuzzSupport::Fail("accepted an empty screen");
    if (!(o.pixelsPerDp > 0) || o.pixelsPerDp > 16) FuzzSupport::Fail("accepted a density out of range");
    // A replay's length is known only once its file is read, so its shot frame is checked then.
    if (o.shotFrame && (!o.shot || *o.shotFrame < 0 || (!o.replay && *o.shotFrame >= o.frames)))
        FuzzSupport::Fail("accepted a shot frame outside the run");
    // The display rate the run claims becomes the game's target frame rate.
    int fps = GameStateManager::FrameRateFor(o.refresh);
    if (fps < 1 || fps > 1000) FuzzSupport::Fail("a target frame rate out of 1 to 1000", "", std::to_string(fps));
    return 0;
}
