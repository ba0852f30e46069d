#pragma once
// The web game's session recordings (app/lib/Recording.h) in the page's local storage: one
// item per session, "rootswing.recording.N", where "rootswing.recordings" holds the newest
// N; the newest five are kept. A write the browser refuses (a full quota) first makes room
// by dropping this page's older recordings; the settings and the analytics record are
// never touched.
#include <memory>

#include "app/lib/Recording.h"

namespace LocalStorageRecordings {
inline constexpr const char* CounterKey = "rootswing.recordings";
inline constexpr const char* KeyPrefix = "rootswing.recording.";
inline constexpr int Kept = 5;

// A sink for a new session's item; null when the page has no storage.
std::unique_ptr<RecordingSink> OpenNewSession();
}  // namespace LocalStorageRecordings
