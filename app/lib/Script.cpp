/*
 * Turns a JSON script into checked steps and plays them frame by frame. ParseScript stops at the
 * first bad step and then returns no steps. A ScriptPlayer sorts its steps by frame and walks them
 * with one cursor, so Apply has to be called with rising frame numbers. A press clicks its button
 * directly, while both kinds of tap go through Input. Trouble met while playing is logged and the
 * run goes on.
 */
#include "Script.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "TapTarget.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace {
using nlohmann::json;

// The check after the conversion catches numbers that fit a JSON double but not a float: 1e39
// becomes infinity and is refused.
bool Coordinates(const json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}
}  // namespace

ScriptParse ParseScript(std::string_view text) {
    ScriptParse result;
    auto fail = [&](std::string why) {
        result.ok = false;
        result.error = std::move(why);
        result.steps.clear();
        return result;
    };
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return fail("not valid JSON");
    if (!root.is_array()) return fail("expected an array of steps");
    for (size_t i = 0; i < root.size(); ++i) {
        const json& s = root[i];
        std::string at = "step " + std::to_string(i + 1);
        if (!s.is_object()) return fail(at + ": expected an object {\"frame\": N, ACTION}");
        auto frame = s.find("frame");
        if (frame == s.end() || !frame->is_number_integer())
            return fail(at + ": needs \"frame\", a whole number");
        // An unsigned value above INT_MAX is pinned to INT_MAX + 1 before it can be read as
        // signed. Otherwise 18446744073709551615 would turn into -1 and be reported as too early,
        // not too large.
        int64_t n = frame->is_number_unsigned() && frame->get<uint64_t>() > uint64_t(INT_MAX) ? int64_t(INT_MAX) + 1
                                                                                              : frame->get<int64_t>();
        if (n < 1) return fail(at + ": frame " + frame->dump() + " is not 1 or later (frame 0 is the set-up)");
        if (n > INT_MAX) return fail(at + ": frame " + frame->dump() + " is too large");
        ScriptStep step;
        step.frame = static_cast<int>(n);
        int actions = 0;
        for (auto it = s.begin(); it != s.end(); ++it) {
            const std::string& k = it.key();
            if (k == "frame") continue;
            ++actions;
            if (k == "press" || k == "tapObject") {
                if (!it->is_string()) return fail(at + ": \"" + k + "\" needs an object's name");
                step.action = k == "press" ? ScriptStep::Action::Press : ScriptStep::Action::TapObject;
                step.name = it->get<std::string>();
            } else if (k == "tap") {
                if (!Coordinates(*it, step.point)) return fail(at + ": \"tap\" needs [x, y] in pixels");
                step.action = ScriptStep::Action::Tap;
            } else {
                // The key as JSON writes it, so the reason stays one printable line.
                return fail(at + ": unknown action " + json(k).dump(-1, ' ', false, json::error_handler_t::replace) +
                            " (press, tap or tapObject)");
            }
        }
        // Counting the keys other than "frame" refuses a step such as {"frame": 3, "press": "A",
        // "tap": [1, 2]}, where the action read last would silently win.
        if (actions != 1) return fail(at + (actions == 0 ? ": has no action" : ": has more than one action"));
        result.steps.push_back(std::move(step));
    }
    return result;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps) : _steps(std::move(steps)) {
    // The sort has to be stable: steps at frames 5, 2, 5 play as the 2, then the two 5s in array
    // order.
    std::stable_sort(_steps.begin(), _steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
}

// With 600 frames the last one is 599, so a step at 599 is quiet and one at 600 warns.
void ScriptPlayer::WarnBeyond(int frames) const {
    for (const ScriptStep& s : _steps)
        if (s.frame >= frames)
            Log::Warning("script step at frame " + std::to_string(s.frame) + " is after the last frame (" +
                         std::to_string(frames - 1) + ")");
}

void ScriptPlayer::Apply(Scene& scene, int frame) {
    while (_next < _steps.size() && _steps[_next].frame < frame) ++_next;
    // The cursor advances in the loop header, so a step that fails and continues is passed over
    // and not tried again.
    for (; _next < _steps.size() && _steps[_next].frame == frame; ++_next) {
        const ScriptStep& s = _steps[_next];
        if (s.action == ScriptStep::Action::Press) {
            // No pointer is involved here, so a press does not use up the frame's one
            // pointer-down.
            if (Button* b = Button::FindPressable(s.name)) b->Click();
            else Log::Warning("no active, interactable button named \"" + s.name + "\"");
            continue;
        }
        Vector2 point = s.point;
        if (s.action == ScriptStep::Action::TapObject) {
            GameObject* target = scene.Find(s.name);
            if (!target) {
                Log::Warning("no active object named \"" + s.name + "\"");
                continue;
            }
            auto seen = TapTargetScreenPoint(*target);
            if (!seen) {
                Log::Warning("no main camera to tap \"" + s.name + "\" through");
                continue;
            }
            point = *seen;
        }
        // Of two taps at frame 10 the first goes in and the second is dropped. A tapObject step
        // that found no object or camera has not claimed the frame, so a later tap still works.
        if (_pointerFrame == frame) {
            Log::Warning("a second pointer-down in frame " + std::to_string(frame) + " is ignored");
            continue;
        }
        _pointerFrame = frame;
        Input::InjectPointerDown(point);
    }
}
