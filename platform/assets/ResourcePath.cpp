#include "ResourcePath.h"

#include <algorithm>
#include <system_error>

namespace ResourcePath {
std::string Problem(std::string_view path) {
    if (path.empty()) return "an empty resource name";
    if (path.find('\0') != std::string_view::npos) return "a resource name with a NUL byte";
    if (path.front() == '/') return "an absolute resource name";
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (path.substr(start, slash - start) == "..") return "a resource name that leaves the assets folder";
        start = slash + 1;
    }
    if (Key(path).empty()) return "an empty resource name";
    return {};
}

std::string Key(std::string_view path) {
    if (path.size() >= kExtension.size() && path.substr(path.size() - kExtension.size()) == kExtension)
        path.remove_suffix(kExtension.size());
    std::string key;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view part = path.substr(start, slash - start);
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
bool LeavesRoot(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, ec);
    if (ec) return true;
    const std::filesystem::path target = std::filesystem::weakly_canonical(file, ec);
    if (ec) return true;
    return std::mismatch(base.begin(), base.end(), target.begin(), target.end()).first != base.end();
}
}  // namespace ResourcePath
