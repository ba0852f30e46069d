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
    int fd = ::open(_file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = std::generic_category().message(errno);
    } else {
        // A line cut short by a crash is closed off, so the new line stays readable.
        struct stat st;
        char last = '\n';
        if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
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
        ::close(fd);
    }
    if (failure.empty()) {
        _failing = false;
        return;
    }
    if (!_failing) Log::Warning("Could not record analytics to " + _file.string() + " (" + failure + ").");
    _failing = true;
}
