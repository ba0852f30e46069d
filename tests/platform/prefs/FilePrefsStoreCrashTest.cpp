// A writer killed at arbitrary moments must always leave a file that parses and holds
// exactly the state after some whole write.
#include <gtest/gtest.h>
#include "tests/support/LogCapture.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/FilePrefsStore.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {
constexpr int KeyCount = 16;

std::string KeyName(int i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'k');
    return name;
}

// Write number w (from 1) adds one to key (w - 1) mod KeyCount, so after w writes key i
// holds (w + KeyCount - 1 - i) / KeyCount and the values sum to w. Any torn or mixed file
// breaks that pattern.
long long WritesIn(const FilePrefsStore& store) {
    long long sum = 0;
    for (int i = 0; i < KeyCount; ++i) sum += store.Get(KeyName(i)).value_or(0);
    return sum;
}

bool IsStateAfterWrites(const FilePrefsStore& store, long long w) {
    for (int i = 0; i < KeyCount; ++i) {
        long long expected = (w + KeyCount - 1 - i) / KeyCount;
        std::optional<int> v = store.Get(KeyName(i));
        if (v.value_or(0) != expected || (expected > 0) != v.has_value()) return false;
    }
    return true;
}

[[noreturn]] void WriteForever(const std::filesystem::path& folder, int readyFd) {
#if defined(__linux__)
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    ::alarm(20);  // never outlive a broken test
    FilePrefsStore store(folder);
    long long w = WritesIn(store);
    bool signalled = false;
    for (;;) {
        store.Set(KeyName(static_cast<int>(w % KeyCount)), static_cast<int>(w / KeyCount + 1));
        ++w;
        if (!signalled) {
            char one = 1;
            (void)!::write(readyFd, &one, 1);
            signalled = true;
        }
    }
}
}  // namespace

TEST(FilePrefsStoreCrashTest, KilledWriterLeavesOldOrNewStateNeverDamage) {
    TempFolder folder("prefs-kill");
    long long previous = 0;
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            WriteForever(folder.Path(), ready[1]);
        }
        ::close(ready[1]);
        // Wait for the child's first whole write, then let it run a varied short while
        // (0 to about 3 ms) so the kill lands at many points inside a write.
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>((run * 7919) % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        LogCapture log;
        FilePrefsStore reader(folder.Path());
        ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        long long w = WritesIn(reader);
        ASSERT_TRUE(IsStateAfterWrites(reader, w)) << "after " << w << " writes";
        ASSERT_GT(w, previous);  // the child's signalled write is on disk
        previous = w;
    }
    for (const std::string& name : folder.Entries()) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    RecordProperty("writes", std::to_string(previous));
}
