#pragma once
// Resource paths name data files under the assets root: "Levels/Level1" is the file
// <root>/Levels/Level1.json. A name that could reach outside the root is refused.
#include <filesystem>
#include <map>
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

// Paths with their links followed, each folder looked at once: a load reads many files
// of a few folders.
class LinkResolver {
public:
    // The path with every link followed (parts that do not exist kept as they are), or
    // empty when it cannot be worked out.
    std::filesystem::path Resolve(const std::filesystem::path& path);

private:
    std::map<std::filesystem::path, std::filesystem::path> _folders;
};
// Whether a resolved path lies in a resolved folder (false when either is empty).
bool Inside(const std::filesystem::path& folder, const std::filesystem::path& path);
}  // namespace ResourcePath
