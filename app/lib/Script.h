#pragma once
// The simulator's input script: a JSON array of steps {"frame": N, ACTION}, N >= 1, where
// ACTION is one of
//   "press": "NAME"        click the first active, interactable button named NAME
//   "tap": [x, y]          the primary pointer goes down at that pixel (from bottom-left)
//   "tapObject": "NAME"    the pointer goes down where the main camera sees the object
//                          named NAME (or at the path "A/B/C")
// Steps run in array order, in the input phase of their frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"

class Scene;

struct ScriptStep {
    enum class Action { Press, Tap, TapObject };
    int frame = 1;
    Action action = Action::Press;
    std::string name;  // Press, TapObject
    Vector2 point;     // Tap
};

struct ScriptParse {
    bool ok = true;
    std::string error;  // one line, when not ok
    std::vector<ScriptStep> steps;
};

ScriptParse ParseScript(std::string_view text);

// Applies the steps of each frame; warnings go to the log.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptStep> steps);
    // A warning for each step at a frame the run never reaches.
    void WarnBeyond(int frames) const;
    // The steps of this frame, from the input phase.
    void Apply(Scene& scene, int frame);

private:
    std::vector<ScriptStep> _steps;  // by frame, array order within a frame
    size_t _next = 0;
    int _pointerFrame = -1;  // the frame of the last pointer-down
};
