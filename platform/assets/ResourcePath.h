#pragma once
// Resource paths name data files under the assets root: "Levels/Level1" is the file
// <root>/Levels/Level1.json. A name that could reach outside the root is refused.
#include <filesystem>
#include <string>
#include <string_view>

namespace ResourcePath {
inline constexpr std::string_view kExtension = ".json";

// Why the name cannot be used (empty, a NUL byte, absolute, a ".." part), or empty when
// it is a safe name.
std::string Problem(std::string_view resourcePath);
// The cache key and the name in messages: extension and "." parts dropped,
// "Levels//./A.json" is "Levels/A". Only for names without a Problem.
std::string Key(std::string_view resourcePath);
// "Levels/A" -> "Levels/A.json", the file's name in messages.
std::string FileName(std::string_view key);
// The file under root for a key.
std::filesystem::path File(const std::filesystem::path& root, std::string_view key);
// The last part of a key: the default name of an asset ("Materials/Red" -> "Red").
std::string Stem(std::string_view key);
// True when the file, with its links followed, lies outside the root folder.
bool LeavesRoot(const std::filesystem::path& root, const std::filesystem::path& file);
}  // namespace ResourcePath
