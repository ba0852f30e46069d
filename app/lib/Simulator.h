#pragma once
// rootswing-sim as a library: the game without window or sound, a fixed frame time,
// input from a script and a trace of what happened (see Trace.h, Script.h, SimOptions.h).
#include <ostream>

#include "SimOptions.h"

namespace Simulator {
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadArguments = 2;  // and an unreadable or malformed script
inline constexpr int kExitUnusable = 3;      // an unreadable assets folder, an unwritable trace

// Runs the game; "--trace -" writes to out, reasons for a failure go to err as one line.
// The game's own error lines never change the result.
int Run(const SimOptions& options, std::ostream& out, std::ostream& err);
}  // namespace Simulator
