/*
 * Finds a base folder from the environment, appends the application's folder name and makes sure
 * the result exists as a directory. An empty path passes failure from the lookup to the caller,
 * who has to test for it before joining a file name.
 */
#include "DataFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/core/Log.h"

#if !defined(_WIN32)
#include <pwd.h>
#include <unistd.h>
#endif

namespace {
constexpr const char* AppFolderName = "rootswing";

std::filesystem::path BaseFolder() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg);

    std::filesystem::path home;
    const char* homeEnv = std::getenv("HOME");
    if (homeEnv && *homeEnv) home = homeEnv;
#if !defined(_WIN32)
    // With HOME unset or empty, the user database is asked; getpwuid returns null when the user
    // has no entry.
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
    }
#endif
    if (home.empty()) return {};
    return home / ".local" / "share";
}
}  // namespace

std::filesystem::path DataFolder() {
    std::filesystem::path base = BaseFolder();
    if (base.empty()) {
        Log::Error("No data folder: neither XDG_DATA_HOME nor a home folder is known.");
        return {};
    }
    std::filesystem::path folder = base / AppFolderName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The second test reuses ec, so the message can tell a failed call from a path that is no
    // directory.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        Log::Error("Cannot create the data folder " + folder.string() + ": " +
                   (ec ? ec.message() : std::string("not a folder")));
        return {};
    }
    return folder;
}
