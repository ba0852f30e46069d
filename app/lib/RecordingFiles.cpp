#include "RecordingFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace {
class FileSink final : public RecordingSink {
public:
    explicit FileSink(int fd) : _fd(fd) {}
    ~FileSink() override { ::close(_fd); }
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    bool Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            ssize_t n = ::write(_fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

private:
    int _fd;
};

// N of "session-N.jsonl", or -1.
long long SessionNumber(const std::string& name) {
    constexpr std::string_view head = "session-", tail = ".jsonl";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return -1;
    long long n = -1;
    const char* first = name.data() + head.size();
    const char* last = name.data() + name.size() - tail.size();
    auto [end, ec] = std::from_chars(first, last, n);
    return ec == std::errc() && end == last && n >= 0 ? n : -1;
}

void Refuse(const std::string& why) { Log::Warning("This session is not recorded: " + why + "."); }
}  // namespace

namespace RecordingFiles {
std::unique_ptr<RecordingSink> OpenNewSession(const std::filesystem::path& dataFolder, std::filesystem::path* path) {
    if (dataFolder.empty()) return nullptr;  // no data folder: already reported
    const std::filesystem::path folder = dataFolder / FolderName;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        if (errno != ENOENT || ::mkdir(folder.c_str(), 0755) != 0 || ::lstat(folder.c_str(), &st) != 0) {
            Refuse("cannot make the folder " + folder.string() + " (" + std::strerror(errno) + ")");
            return nullptr;
        }
    }
    if (!S_ISDIR(st.st_mode)) {
        Refuse(folder.string() + " is not a plain folder");
        return nullptr;
    }
    std::vector<std::pair<long long, std::filesystem::path>> sessions;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        long long n = SessionNumber(it->path().filename().string());
        if (n >= 0) sessions.emplace_back(n, it->path());
    }
    std::sort(sessions.begin(), sessions.end());
    long long next = sessions.empty() ? 1 : sessions.back().first + 1;
    // Removing a name never touches what a link points at.
    for (size_t i = 0; i + Kept <= sessions.size(); ++i) std::filesystem::remove(sessions[i].second, ec);
    const std::filesystem::path file = folder / ("session-" + std::to_string(next) + ".jsonl");
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Refuse("cannot create " + file.string() + " (" + std::strerror(errno) + ")");
        return nullptr;
    }
    if (path) *path = file;
    return std::make_unique<FileSink>(fd);
}
}  // namespace RecordingFiles
