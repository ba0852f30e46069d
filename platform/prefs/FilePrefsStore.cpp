#include "FilePrefsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace {
using Values = std::map<std::string, int, std::less<>>;

// Accepts exactly one flat object whose members are distinct keys with integer values in
// int range; anything else makes the file damaged rather than half-read.
class SettingsReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit SettingsReader(Values& out) : _out(out) {}
    const std::string& Error() const { return _error; }
    bool SawObject() const { return _sawObject; }

    bool null() override { return Fail("a null value"); }
    bool boolean(bool) override { return Fail("a boolean value"); }
    bool number_integer(number_integer_t v) override {
        if (v < INT_MIN || v > INT_MAX) return Fail("a value outside the integer range");
        return Store(static_cast<int>(v));
    }
    bool number_unsigned(number_unsigned_t v) override {
        if (v > static_cast<number_unsigned_t>(INT_MAX)) return Fail("a value outside the integer range");
        return Store(static_cast<int>(v));
    }
    bool number_float(number_float_t, const string_t&) override { return Fail("a value that is not an integer"); }
    bool string(string_t&) override { return Fail("a text value"); }
    bool binary(binary_t&) override { return Fail("a binary value"); }
    bool start_object(std::size_t) override {
        if (_sawObject) return Fail("a nested object");
        _sawObject = true;
        _inObject = true;
        return true;
    }
    bool key(string_t& k) override {
        if (_out.count(k)) return Fail("the key \"" + k + "\" twice");
        _key = k;
        return true;
    }
    bool end_object() override {
        _inObject = false;
        return true;
    }
    bool start_array(std::size_t) override { return Fail("an array"); }
    bool end_array() override { return Fail("an array"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& ex) override {
        _error = ex.what();
        return false;
    }

private:
    bool Fail(const std::string& what) {
        _error = "it holds " + what;
        return false;
    }
    bool Store(int v) {
        if (!_inObject) return Fail("a bare value instead of an object");
        _out.emplace(std::move(_key), v);
        _key.clear();
        return true;
    }

    Values& _out;
    std::string _key;
    std::string _error;
    bool _sawObject = false;
    bool _inObject = false;
};

std::string ErrnoText(int err) { return std::generic_category().message(err); }

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Renames without ever replacing an existing entry; false with errno EEXIST when taken.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // No atomic form on this file system: the name was checked free just before.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string Serialize(const Values& values) {
    if (values.empty()) return "{}\n";
    std::string text = "{\n";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) text += ",\n";
        first = false;
        text += "  ";
        // Keys reach here validated; the replacing handler only rules out a throw.
        text += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += ": ";
        text += std::to_string(value);
    }
    text += "\n}\n";
    return text;
}
}  // namespace

FilePrefsStore::FilePrefsStore(std::filesystem::path folder)
    : _folder(std::move(folder)), _file(_folder / FileName) {
    // An empty folder is what DataFolder() gives when it fails; it must not turn into
    // the working directory.
    if (_folder.empty()) {
        Log::Error("No data folder for the settings; changes are kept only until the game closes.");
        _canSave = false;
        return;
    }
    Load();
}

std::optional<int> FilePrefsStore::Get(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void FilePrefsStore::Set(std::string_view key, int value) {
    auto it = _values.find(key);
    if (it != _values.end())
        it->second = value;
    else
        _values.emplace(std::string(key), value);
    Save();
}

void FilePrefsStore::SetMany(std::span<const std::pair<std::string_view, int>> values) {
    for (auto& [key, value] : values) {
        auto it = _values.find(key);
        if (it != _values.end())
            it->second = value;
        else
            _values.emplace(std::string(key), value);
    }
    Save();  // one atomic replacement for all of them
}

void FilePrefsStore::DeleteAll() {
    _values.clear();
    Save();
}

void FilePrefsStore::Load() {
    int fd = ::open(_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;  // never written: a fresh start
        SetAside("it cannot be opened: " + ErrnoText(errno));
        return;
    }
    std::string text;
    std::string problem;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        problem = "it cannot be examined: " + ErrnoText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        problem = "it is not a regular file";
    } else {
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = "it cannot be read: " + ErrnoText(errno);
                break;
            }
            if (n == 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (!problem.empty()) {
        SetAside(problem);
        return;
    }

    Values parsed;
    SettingsReader reader(parsed);
    bool ok = nlohmann::json::sax_parse(text, &reader);
    if (ok && !reader.SawObject()) ok = false;
    if (!ok) {
        SetAside(reader.Error().empty() ? std::string("it is not a settings object") : reader.Error());
        return;
    }
    _values = std::move(parsed);
}

void FilePrefsStore::SetAside(const std::string& reason) {
    const std::string from = _file.string();
    for (int n = 1; n <= 10000; ++n) {
        std::string to = from + ".damaged-" + std::to_string(n);
        if (RenameNoReplace(from, to)) {
            Log::Warning("The settings file " + from + " is damaged (" + reason + "); kept it as " + to +
                         " and continuing from the defaults.");
            return;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) {
            Log::Warning("The settings file " + from + " is damaged (" + reason + ") and cannot be moved aside (" +
                         ErrnoText(errno) + "); continuing from the defaults without saving.");
            _canSave = false;
            return;
        }
    }
    Log::Warning("The settings file " + from + " is damaged (" + reason +
                 ") and no free name was found to keep it under; continuing from the defaults without saving.");
    _canSave = false;
}

void FilePrefsStore::Save() {
    if (!_canSave) return;
    std::string failure;
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);

    std::string tmp = (_folder / (std::string(FileName) + ".tmp-XXXXXX")).string();
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        failure = "cannot create a temporary file: " + ErrnoText(errno);
    } else {
        const std::string text = Serialize(_values);
        if (!WriteAll(fd, text))
            failure = "cannot write: " + ErrnoText(errno);
        else if (::fsync(fd) != 0)
            failure = "cannot flush: " + ErrnoText(errno);
        if (::close(fd) != 0 && failure.empty()) failure = "cannot close: " + ErrnoText(errno);
        if (failure.empty() && ::rename(tmp.c_str(), _file.c_str()) != 0)
            failure = "cannot replace the old file: " + ErrnoText(errno);
        if (!failure.empty()) ::unlink(tmp.c_str());
    }
    if (failure.empty()) {
        // The rename is durable only once the folder's entry is on disk too.
        int dir = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        _saveFailing = false;
        return;
    }
    if (!_saveFailing)
        Log::Error("Could not save the settings to " + _file.string() + " (" + failure +
                   "); changes are kept only until the game closes.");
    _saveFailing = true;
}
