/*
 * Reports each analytics call first to the sink, if one is set, and then to the trace observers;
 * the sink and the privacy handler live in one state created on first use.
 */
#include "Analytics.h"

#include "platform/core/TraceHooks.h"

#include <utility>

namespace {
struct State {
    std::unique_ptr<AnalyticsSink> sink;
    std::function<void()> privacyHandler;
};

State& Current() {
    static State state;
    return state;
}

void Report(std::string_view call, std::optional<int> level) {
    State& s = Current();
    if (s.sink) s.sink->Record(call, level);
    TraceHooks::Analytics(call, level);
}
}  // namespace

namespace Analytics {
void LevelStarted(int level) { Report("started", level); }
void LevelCompleted(int level) { Report("completed", level); }
void LevelFailed(int level) { Report("failed", level); }

void ShowPrivacy() {
    Report("privacy", std::nullopt);
    // Runs a copy, so a handler that calls SetPrivacyHandler does not destroy itself while
    // running.
    if (std::function<void()> show = Current().privacyHandler) show();
}

void SetSink(std::unique_ptr<AnalyticsSink> sink) { Current().sink = std::move(sink); }
void SetPrivacyHandler(std::function<void()> showPanel) { Current().privacyHandler = std::move(showPanel); }
}  // namespace Analytics
