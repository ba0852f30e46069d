/*
 * Turns resource names into file paths under the assets root and checks them in two ways. Problem
 * judges the text alone; Key then gives one spelling per name, and FileName and File build the
 * path from it. LeavesRoot and Inside judge the path on disk with its links followed, which
 * catches a link that the text check cannot see.
 */
#include "ResourcePath.h"

#include <algorithm>
#include <system_error>

namespace ResourcePath {
std::string Problem(std::string_view path) {
    if (path.empty()) return "an empty resource name";
    if (path.find('\0') != std::string_view::npos) return "a resource name with a NUL byte";
    if (path.front() == '/') return "an absolute resource name";
    // The loop runs while start is at most the size, so the part after the last slash is looked at
    // too. Only a whole part counts: "a/../b" is refused, "a..b" is not.
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (path.substr(start, slash - start) == "..") return "a resource name that leaves the assets folder";
        start = slash + 1;
    }
    // Names such as "./" or ".json" are not empty as text but leave no key.
    if (Key(path).empty()) return "an empty resource name";
    return {};
}

std::string Key(std::string_view path) {
    // One extension is dropped, once: "A.json.json" gives "A.json", whose file is again
    // "A.json.json".
    if (path.size() >= kExtension.size() && path.substr(path.size() - kExtension.size()) == kExtension)
        path.remove_suffix(kExtension.size());
    std::string key;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view part = path.substr(start, slash - start);
        // Empty parts come from doubled, leading or trailing slashes.
        if (!part.empty() && part != ".") {
            if (!key.empty()) key += '/';
            key += part;
        }
        start = slash + 1;
    }
    return key;
}

std::string FileName(std::string_view key) { return std::string(key) + std::string(kExtension); }

std::filesystem::path File(const std::filesystem::path& root, std::string_view key) {
    return root / std::filesystem::path(FileName(key));
}

std::string Stem(std::string_view key) {
    size_t slash = key.rfind('/');
    return std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
}
// A path that cannot be resolved comes back empty, and Inside is false for it, so it counts as
// leaving the root.
bool LeavesRoot(const std::filesystem::path& root, const std::filesystem::path& file) {
    LinkResolver links;
    return !Inside(links.Resolve(root), links.Resolve(file));
}

std::filesystem::path LinkResolver::Resolve(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status own = std::filesystem::symlink_status(path, ec);
    const std::filesystem::path folder = path.parent_path();
    // A link itself, or a path without a folder part, is followed the long way.
    if (ec || std::filesystem::is_symlink(own) || folder.empty() || !path.has_filename()) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
        return ec ? std::filesystem::path() : resolved;
    }
    // Folders are kept for the resolver's lifetime, failures too (as an empty path), so a link
    // changed later is not noticed by the same resolver.
    auto it = _folders.find(folder);
    if (it == _folders.end()) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, ec);
        it = _folders.emplace(folder, ec ? std::filesystem::path() : std::move(resolved)).first;
    }
    return it->second.empty() ? std::filesystem::path() : it->second / path.filename();
}

bool Inside(const std::filesystem::path& folder, const std::filesystem::path& path) {
    if (folder.empty() || path.empty()) return false;
    // Compares part by part, not by letters: "/x/assets2/A" is not inside "/x/assets". The folder
    // itself counts as inside.
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}
}  // namespace ResourcePath
