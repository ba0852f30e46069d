/*
 * Loads the settings once at construction and rewrites the whole file whenever the base class
 * reports a change through Persist. A write goes to a temporary in the same folder, which is then
 * renamed over the settings file. Loading takes a regular file of limited size that lies in the
 * folder, and renames other things away. If that move fails, _canSave turns false and later
 * changes stay in memory, so the file left in place is not overwritten.
 */
#include "FilePrefsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "SettingsText.h"
#include "platform/core/Log.h"

namespace {
std::string ErrnoText(int err) { return std::generic_category().message(err); }

// write may take part of the data, so the loop advances by the count returned: if 60 of 100 bytes
// are taken, the next call offers the last 40. EINTR repeats the call; another error returns false
// with errno still set for the caller's message.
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
    // These two codes are taken to mean that the kernel or file system lacks the no-replace flag,
    // so the fallback below runs. Other errors, EEXIST among them, are the answer.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // No atomic form on this file system: the name was checked free just before.
    struct stat st;
    // lstat looks at the entry itself, so even a dangling link counts as a taken name.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

// Members are initialised in declaration order and _file is built from _folder, so _folder must
// stay declared first.
FilePrefsStore::FilePrefsStore(std::filesystem::path folder, Durability durability)
    : _folder(std::move(folder)), _file(_folder / FileName), _durability(durability) {
    // An empty folder is what DataFolder() gives when it fails; it must not turn into
    // the working directory.
    if (_folder.empty()) {
        Log::Error("No data folder for the settings; changes are kept only until the game closes.");
        _canSave = false;
        return;
    }
    RemoveStaleTemporaries();
    Load();
}

void FilePrefsStore::RemoveStaleTemporaries() {
    // A write killed between creating its temporary and renaming it leaves the temporary
    // behind; nothing else writes these names.
    const std::string prefix = std::string(FileName) + ".tmp-";
    std::error_code ec;
    // The error_code forms do not throw: a folder that does not exist yet simply ends the sweep,
    // and one failed removal does not stop the rest.
    for (std::filesystem::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::error_code removeError;
        // A directory with a matching name is left alone. For a link, remove deletes the link and
        // not its target.
        if (!it->is_symlink(removeError) && !it->is_regular_file(removeError)) continue;
        std::filesystem::remove(it->path(), removeError);
    }
}

void FilePrefsStore::Load() {
    // The kind is checked before the open: opening a FIFO for reading waits for a writer.
    struct stat st;
    if (::stat(_file.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;  // never written: a fresh start
        SetAside("it cannot be examined: " + ErrnoText(errno));
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        SetAside("it is not a regular file");
        return;
    }
    std::error_code ec;
    // stat followed links, so real paths are compared: a link to a file in the same folder passes,
    // one leading elsewhere does not. The second call may clear an error of the first, but target
    // is then empty and its parent cannot equal home.
    const std::filesystem::path target = std::filesystem::canonical(_file, ec);
    const std::filesystem::path home = std::filesystem::canonical(_folder, ec);
    if (ec || target.parent_path() != home) {
        SetAside("it links outside the data folder");
        return;
    }
    if (st.st_size > static_cast<off_t>(MaxFileBytes)) {
        SetAside("it is larger than " + std::to_string(MaxFileBytes) + " bytes");
        return;
    }
    // O_NONBLOCK keeps the open from waiting if the entry has become a FIFO since the check. The
    // fstat below examines the opened file itself, which a later rename cannot swap.
    int fd = ::open(_file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;  // gone since the check: a fresh start
        SetAside("it cannot be opened: " + ErrnoText(errno));
        return;
    }
    std::string text;
    std::string problem;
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
            // Tested after the append, so text can pass the limit by at most one buffer before
            // reading stops; exactly MaxFileBytes is still accepted.
            if (text.size() > MaxFileBytes) {  // grew since it was examined
                problem = "it is larger than " + std::to_string(MaxFileBytes) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    if (!problem.empty()) {
        SetAside(problem);
        return;
    }

    std::string reason;
    // Values() is replaced only on success, so after a damaged text the store stays empty.
    if (!ParseSettingsText(text, Values(), reason)) SetAside(reason);
}

// Tries the suffixes 1, 2, 3 and so on, moving on only when a name is taken: with 1 and 2 present,
// the file becomes .damaged-3 and the earlier ones survive. The rename acts on the entry, so a
// link is moved and not its target.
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

void FilePrefsStore::Persist() {
    if (!_canSave) return;
    std::string failure;
    std::error_code ec;
    // The result is not looked at: if the folder is still missing, mkstemp fails and supplies the
    // message.
    std::filesystem::create_directories(_folder, ec);

    // Rename is atomic only within one file system, hence the same folder. mkstemp overwrites the
    // X characters in place, so tmp holds the real name afterwards.
    std::string tmp = (_folder / (std::string(FileName) + ".tmp-XXXXXX")).string();
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        failure = "cannot create a temporary file: " + ErrnoText(errno);
    } else {
        const std::string text = SettingsText(Values());
        // The flush must come before the rename, or a power loss could leave the settings name on
        // content that never reached the disk.
        if (!WriteAll(fd, text))
            failure = "cannot write: " + ErrnoText(errno);
        else if (_durability == Durability::Durable && ::fsync(fd) != 0)
            failure = "cannot flush: " + ErrnoText(errno);
        // The descriptor is closed even after a failed write, and the first failure keeps its
        // message.
        if (::close(fd) != 0 && failure.empty()) failure = "cannot close: " + ErrnoText(errno);
        if (failure.empty() && ::rename(tmp.c_str(), _file.c_str()) != 0)
            failure = "cannot replace the old file: " + ErrnoText(errno);
        // The old settings file is still in place here; only the temporary is dropped.
        if (!failure.empty()) ::unlink(tmp.c_str());
    }
    if (failure.empty()) {
        _saveFailing = false;
        if (_durability == Durability::Scratch) return;
        // The rename is durable only once the folder's entry is on disk too.
        int dir = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return;
    }
    if (!_saveFailing)
        Log::Error("Could not save the settings to " + _file.string() + " (" + failure +
                   "); changes are kept only until the game closes.");
    _saveFailing = true;
}
