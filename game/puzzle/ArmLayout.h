#pragma once
// Arms written by segment, sockets placed where a tip ends. A level file may give a turner
//   "segment": [DEGREES, LENGTH]   (or [DEGREES], or DEGREES; the length defaults to 2)
// instead of its Euler angles: its segment points DEGREES counter-clockwise from screen
// right, and the next turner of the arm sits LENGTH along it, so only an arm's first turner
// gives a position. A socket may give
//   "after": {"arm": "Green/Arm", "taps": ["G2", "G3"]}
// instead of a position and rotation: it sits where that arm's tip pipe ends after those
// taps, facing along the tip. The arm's path starts at the file's top object; taps name
// turners of that arm. These resolve into ordinary local poses when the template is built,
// before anything is set up, so the game plays the same objects whichever way a level was
// written.
namespace ArmLayout {
inline constexpr float kDefaultLength = 2;  // the turner block's segment

// Adds "segment" and "after" to the node format (once; later calls do nothing).
void Install();
}  // namespace ArmLayout
