#pragma once
// The text of data files: JSON, read with a nesting limit and errors that name the line
// and column, and written back indented with short values kept on one line.
#include <filesystem>
#include <string>
#include <string_view>

#include "Json.h"

namespace DataFile {
// Deeper nesting is refused before parsing, so a hostile file cannot exhaust the stack.
inline constexpr int kMaxNesting = 256;

// Larger files are refused before they are read: the largest level is far below it.
inline constexpr size_t kMaxBytes = 8 * 1024 * 1024;

enum class ReadResult { Ok, Missing, Failed };

// Reads and parses one file; a key repeated within one object is an error. Missing: nothing there (no error text). Failed: error holds
// "<displayName>, line L, column C: <what>" or "<displayName>: <what>".
ReadResult Read(const std::filesystem::path& file, std::string_view displayName, Json& out, std::string& error);
// The same for text already in memory.
bool Parse(std::string_view text, std::string_view displayName, Json& out, std::string& error);

// Indented text ending in a newline; an array or object whose one-line form is short stays
// on one line. Invalid UTF-8 in strings is written as U+FFFD.
std::string Format(const Json& value);
}  // namespace DataFile
