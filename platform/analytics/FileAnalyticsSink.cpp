#include "FileAnalyticsSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace {
std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    char text[32] = "";
    if (gmtime_r(&now, &utc)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
}  // namespace

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path folder)
    : _folder(std::move(folder)), _file(_folder / FileName) {}

bool FileAnalyticsSink::InsideFolder() const {
    std::error_code ec;
    std::filesystem::path target = _file;
    // A link to nothing yet would be created by the open: judge where it points.
    if (std::filesystem::is_symlink(_file, ec)) {
        std::filesystem::path to = std::filesystem::read_symlink(_file, ec);
        if (ec) return false;
        target = to.is_absolute() ? to : _folder / to;
    }
    target = std::filesystem::weakly_canonical(target, ec);
    if (ec) return false;
    const std::filesystem::path folder = std::filesystem::canonical(_folder, ec);
    return !ec && target.parent_path() == folder;
}

void FileAnalyticsSink::Record(std::string_view call, std::optional<int> level) {
    // An empty folder is what DataFolder() gives when it fails: record nothing rather
    // than write into the working directory.
    if (_folder.empty()) {
        if (!_failing) Log::Warning("No data folder for analytics; reports are not recorded.");
        _failing = true;
        return;
    }
    nlohmann::ordered_json entry;
    entry["time"] = UtcNow();
    entry["event"] = std::string(call);
    if (level) entry["level"] = *level;
    std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    std::string failure;
    // Read access too, for the check of the last byte below.
    // Non-blocking, so a FIFO in the record's place cannot hold the frame up.
    // Checked before the open, which would create a link's target wherever it points.
    const bool inside = InsideFolder();
    int fd = inside ? ::open(_file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644) : -1;
    struct stat st;
    if (!inside) {
        failure = "it links outside the data folder";
    } else if (fd < 0) {
        failure = std::generic_category().message(errno);
    } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        failure = "it is not a regular file";
    } else {
        // A line cut short by a crash is closed off, so the new line stays readable.
        char last = '\n';
        if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
            line.insert(line.begin(), '\n');
        const char* p = line.data();
        size_t left = line.size();
        while (left > 0) {
            ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failure = std::generic_category().message(errno);
                break;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        // A line is written whole or not at all: a full disk must not leave half of one.
        if (!failure.empty() && ::ftruncate(fd, st.st_size) != 0)
            failure += "; the partial line could not be removed";
    }
    if (fd >= 0) ::close(fd);
    if (failure.empty()) {
        _failing = false;
        return;
    }
    if (!_failing) Log::Warning("Could not record analytics to " + _file.string() + " (" + failure + ").");
    _failing = true;
}
