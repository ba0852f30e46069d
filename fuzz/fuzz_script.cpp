// The simulator's input script: any text is refused with one line, or read into steps that
// write back as a script reading to the same steps. The steps are then played against a
// shipped level, which looks their names and paths up in the scene.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "app/lib/AllTypes.h"
#include "app/lib/Script.h"
#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"

namespace {
using nlohmann::json;

std::string Written(const std::vector<ScriptStep>& steps) {
    json out = json::array();
    for (const ScriptStep& s : steps) {
        json step = {{"frame", s.frame}};
        switch (s.action) {
        case ScriptStep::Action::Press: step["press"] = s.name; break;
        case ScriptStep::Action::TapObject: step["tapObject"] = s.name; break;
        case ScriptStep::Action::Tap: step["tap"] = {s.point.x, s.point.y}; break;
        }
        out.push_back(step);
    }
    return out.dump();
}

bool Same(const ScriptStep& a, const ScriptStep& b) {
    return a.frame == b.frame && a.action == b.action && a.name == b.name && a.point.x == b.point.x &&
           a.point.y == b.point.y;
}

// A scene holding a copy of the first shipped level.
struct Setup {
    Setup() {
        FuzzSupport::QuietLog();
        if (!RegisterAllTypes()) FuzzSupport::Fail("the types do not register");
        if (GameObject* level = Resources::LoadTemplate("Levels/Level01")) scene.Instantiate(*level);
        else FuzzSupport::Fail("Levels/Level01 does not load");
    }
    Scene scene;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    ScriptParse parsed = ParseScript(FuzzSupport::Text(data, size));
    if (!parsed.ok) {
        if (parsed.error.empty() || parsed.error.find('\n') != std::string::npos)
            FuzzSupport::Fail("a refusal that is not one line", "", parsed.error);
        if (!parsed.steps.empty()) FuzzSupport::Fail("a refused script left steps behind");
        return 0;
    }
    for (const ScriptStep& s : parsed.steps)
        if (s.frame < 1 || (s.action == ScriptStep::Action::Tap && !(std::isfinite(s.point.x) && std::isfinite(s.point.y))))
            FuzzSupport::Fail("accepted a step the simulator cannot play", "", Written({s}));
    std::string once = Written(parsed.steps);
    ScriptParse again = ParseScript(once);
    if (!again.ok || again.steps.size() != parsed.steps.size()) FuzzSupport::Fail("written steps do not read again", once, again.error);
    for (size_t i = 0; i < again.steps.size(); ++i)
        if (!Same(again.steps[i], parsed.steps[i])) FuzzSupport::Fail("written steps read back as others", once, Written(again.steps));
    // Play them, frame by frame (the first 64 frames that have steps).
    std::set<int> frames;
    for (const ScriptStep& step : again.steps) frames.insert(step.frame);
    ScriptPlayer player(std::move(parsed.steps));
    int played = 0;
    for (int frame : frames) {
        if (++played > 64) break;
        player.Apply(setup.scene, frame);
    }
    return 0;
}
