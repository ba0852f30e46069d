#pragma once
// Authoring mistakes that leave a level unplayable without any other message: a camera
// size of nothing or of no sane size, a zero rotation or scale, a level without an input
// manager or roots, a root without an arm or a socket, a turner without an arm or a tap
// collider. Each is one line naming the level, the object and the field; the level is left
// as it was authored.
#include <string>
#include <vector>

class GameObject;

namespace AuthoringChecks {
// The largest camera size a level may ask for; past it the framing's maths overflows.
inline constexpr float kMaxCameraSize = 1000.0f;

// The lines for every mistake found in the level below `level`, in hierarchy order.
std::vector<std::string> Mistakes(const GameObject& level);
// The same lines, each logged as a warning.
void Report(const GameObject& level);
}  // namespace AuthoringChecks
