#pragma once
// The session's trace on the page, for tests and for looking into a run: opened with
// "?trace" in the page's address, the trace lines (app/lib/Trace.h) gather in
// window.rootswingTrace, a list of lines, as rootswing-sim --trace would write them.
#include <ostream>

namespace PageTrace {
bool Requested();
// The stream the lines go to.
std::ostream& Stream();
}  // namespace PageTrace
