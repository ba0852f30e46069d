/*
 * Checks the static Prefs interface over exchangeable stores: defaults, write notifications, key
 * validation and the swapping of stores. The current store is shared by the whole process, so the
 * fixture puts in an empty memory store before and after each test, and no test sees another's
 * keys. A write goes through Prefs into that store and then to the probe's onSetting handler, in
 * that order.
 */
#include "platform/prefs/Prefs.h"
#include "tests/support/TraceProbe.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/FilePrefsStore.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    TraceProbe probe;
    // Replacing the store is what clears the state: the new memory store starts without keys.
    static void Reset() {
        Prefs::SetStore(std::make_unique<MemoryPrefsStore>());
    }
};
}  // namespace

TEST_F(PrefsTest, AbsentKeysReadTheirDefaultAndWritesReadBack) {
    EXPECT_EQ(Prefs::GetInt("level", 1), 1);
    EXPECT_EQ(Prefs::GetInt("level_c", -1), -1);
    // Without a default argument an absent key reads as 0, so only HasKey can tell it from a
    // stored 0.
    EXPECT_EQ(Prefs::GetInt("level"), 0);
    EXPECT_FALSE(Prefs::HasKey("level"));

    Prefs::SetInt("level", 12);
    Prefs::SetInt("music", 0);
    EXPECT_TRUE(Prefs::HasKey("level"));
    EXPECT_EQ(Prefs::GetInt("level", 1), 12);
    // A stored 0 is a value, not an absence.
    EXPECT_EQ(Prefs::GetInt("music", 1), 0);
    Prefs::SetInt("level", -3);
    EXPECT_EQ(Prefs::GetInt("level", 1), -3);

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("level"));
    EXPECT_EQ(Prefs::GetInt("music", 1), 1);
}

TEST_F(PrefsTest, ObserverSeesEveryWriteInOrder) {
    std::vector<std::pair<std::string, int>> seen;
    probe.onSetting = ([&](std::string_view key, int value) {
        // The value is already stored when the observer hears of it.
        EXPECT_EQ(Prefs::GetInt(key, -99), value);
        seen.emplace_back(std::string(key), value);
    });
    Prefs::SetInt("sound", 0);
    Prefs::SetInt("sound", 0);  // an unchanged value is still a write
    Prefs::SetInt("level_inf", 43);
    EXPECT_EQ(Prefs::GetInt("level_inf"), 43);  // reads are not writes
    // Removes the handler, so the write after it must be missing from seen: three entries for four
    // writes.
    probe.onSetting = nullptr;
    Prefs::SetInt("sound", 1);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"sound", 0}, {"sound", 0}, {"level_inf", 43}}));
}

TEST_F(PrefsTest, KeysThatAreNotUtf8AreRefused) {
    int writes = 0;
    probe.onSetting = ([&](std::string_view, int) { ++writes; });
    const char* refused[] = {"\xff", "ab\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"};
    for (const char* key : refused) {
        // A new capture for each key, so each refusal must log exactly one error of its own.
        LogCapture log;
        Prefs::SetInt(key, 5);
        EXPECT_FALSE(Prefs::HasKey(key));
        EXPECT_EQ(log.Count(LogSeverity::Error), 1);
    }
    // A refused key must not reach the observer either, or it would report a setting that was
    // never stored.
    EXPECT_EQ(writes, 0);
    // The empty key is accepted as well: it is unusual, but valid UTF-8.
    for (const char* key : {"", "caf\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac", "\xf0\x9f\x8e\xb5"}) {
        Prefs::SetInt(key, 7);
        EXPECT_EQ(Prefs::GetInt(key), 7) << key;
    }
    // The counter was still 0 after the refused keys, so these are the four accepted ones.
    EXPECT_EQ(writes, 4);
}

TEST_F(PrefsTest, StoresCanBeSwappedAndNullMeansMemory) {
    TempFolder folder("prefs-facade");
    Prefs::SetStore(std::make_unique<FilePrefsStore>(folder.Path()));
    Prefs::SetInt("MainCurrency", 250);
    // Takes the file store out of use; the key is then absent because nothing is carried over to
    // its replacement.
    Prefs::SetStore(nullptr);
    EXPECT_FALSE(Prefs::HasKey("MainCurrency"));  // a fresh memory store

    // Reads the file independently of Prefs: swapping the store must not lose what it had written.
    FilePrefsStore reopened(folder.Path());
    EXPECT_EQ(reopened.Get("MainCurrency"), 250);
}
