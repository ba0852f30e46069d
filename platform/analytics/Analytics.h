#pragma once
// The publisher's analytics SDK stand-in: four calls, each returning at once, recorded
// only on this machine through a pluggable sink (none until the program sets one).
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "AnalyticsSink.h"

namespace Analytics {
// call is "started", "completed", "failed" or "privacy"; level is absent for "privacy".

void LevelStarted(int level);
void LevelCompleted(int level);
void LevelFailed(int level);
// Records the call, then asks the interface to show its privacy panel.
void ShowPrivacy();

void SetSink(std::unique_ptr<AnalyticsSink> sink);  // null records nothing
// Every call is also reported to the trace observers, after the sink.
void SetPrivacyHandler(std::function<void()> showPanel);
}  // namespace Analytics
