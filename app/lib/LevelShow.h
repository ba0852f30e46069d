#pragma once
// A level drawn headless for designers and bug reports: the level as the game builds it,
// optionally after some taps, with every collider outlined (by layer), the arc that each
// turner's swing would sweep with its arm's tip, the sockets marked, and the edge of the
// view that the level's cameraSize gives on a 9:16 portrait screen.
//   show NAME [--after T1,T2,...] --png FILE [--assets DIR]
// Returns 0 when the picture is written, 2 for bad usage, an unreadable level, an unknown
// tap or no headless GL (with the reason on err).
#include <ostream>

namespace LevelShow {
int Run(int argc, char** argv, std::ostream& err);
}  // namespace LevelShow
