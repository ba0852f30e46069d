/*
 * Drives DataFolder through the environment variables it depends on and checks both the path it
 * returns and what it leaves on disk. Each test sets up its guards before its scratch folder, so
 * on the way out the folder is removed first and the environment is put back last. The guards
 * matter because the environment belongs to the whole process, and so to later tests too.
 */
#include "platform/prefs/DataFolder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {
// Restores an environment variable on leaving the scope.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : _name(name) {
        // Copied, because a later setenv may invalidate the pointer that getenv returned.
        if (const char* v = std::getenv(name)) _old = v;
    }
    ~EnvGuard() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    // Not a copy, so the name must outlive the guard; the tests pass string literals.
    const char* _name;
    // Empty when the variable was unset, so that it is unset again rather than left as "".
    std::optional<std::string> _old;
};
}  // namespace

TEST(DataFolderTest, XdgDataHomeFirstThenHomeAndTheFolderIsCreated) {
    EnvGuard xdgGuard("XDG_DATA_HOME");
    EnvGuard homeGuard("HOME");
    TempFolder root("datafolder");

    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    ::setenv("HOME", (root / "home").c_str(), 1);
    EXPECT_EQ(DataFolder(), root / "xdg" / "rootswing");
    EXPECT_TRUE(std::filesystem::is_directory(root / "xdg" / "rootswing"));

    // Unset, empty or relative (invalid by the XDG rules): the home folder's default.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        SCOPED_TRACE(xdg ? xdg : "(unset)");
        if (xdg)
            ::setenv("XDG_DATA_HOME", xdg, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(DataFolder(), root / "home" / ".local" / "share" / "rootswing");
    }
    EXPECT_TRUE(std::filesystem::is_directory(root / "home" / ".local" / "share" / "rootswing"));
    // A relative value taken against the working directory would have left this folder behind.
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

TEST(DataFolderTest, UncreatableFolderIsAnEmptyPathAndAnError) {
    EnvGuard xdgGuard("XDG_DATA_HOME");
    TempFolder root("datafolder-blocked");
    // A regular file as the parent makes creating the folder below it fail, whatever the user's
    // rights.
    TempFolder::Write(root / "file", "x");
    ::setenv("XDG_DATA_HOME", (root / "file").c_str(), 1);
    LogCapture log;
    EXPECT_TRUE(DataFolder().empty());
    EXPECT_EQ(log.Count(LogSeverity::Error), 1);
}
