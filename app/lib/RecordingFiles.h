#pragma once
// The desktop game's recordings: the folder "replays" in the data folder, one file per
// session, "session-N.jsonl" (N counts up), the newest five kept. Nothing here follows a
// link: a "replays" that is not a plain folder, or a session file that already exists in
// any form, is refused with one line and the session is not recorded.
#include <filesystem>
#include <memory>

#include "Recording.h"

namespace RecordingFiles {
inline constexpr const char* FolderName = "replays";
inline constexpr int Kept = 5;

// A sink for a new session's file, after removing the oldest so that, with it, at most
// Kept remain; null (after one warning line) when it cannot be made. `path` gets the file.
std::unique_ptr<RecordingSink> OpenNewSession(const std::filesystem::path& dataFolder,
                                              std::filesystem::path* path = nullptr);
}  // namespace RecordingFiles
