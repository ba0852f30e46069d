/*
 * Exercises FilePrefsStore against real files: what it writes, which contents it accepts, and how
 * it moves aside what it refuses. The usual path is to prepare a scratch folder, start a
 * LogCapture, construct the store, which reads settings.json at once, and then check the values,
 * the folder's entries and the log. Written values are checked through a second store on the same
 * folder, since the writing store also answers for values that never reached the disk. The capture
 * has to start before the store, or the warnings of loading would be missed.
 */
#include "platform/prefs/FilePrefsStore.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <set>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"
#include "tests/platform/prefs/TempFolder.h"

// A scratch store skips only the waits for the disk: the file and its replacement are the same.
class FilePrefsStoreRoundTrip : public testing::TestWithParam<FilePrefsStore::Durability> {};

// Runs once for each durability in the list below, with the same expectations, so a difference in
// the resulting file shows up as a failure of one of the two.
TEST_P(FilePrefsStoreRoundTrip, ThroughAFreshStore) {
    TempFolder folder("prefs-roundtrip");
    // Keys are data: quotes, separators and path-like text never reach the file system.
    const std::pair<std::string, int> values[] = {
        {"level", 13},        {"level_inf", 43},      {"level_c", -1},        {"min", INT_MIN},
        {"max", INT_MAX},     {"zero", 0},            {"q\"uote\\\n", 2},     {"../escape", 3},
        {"/etc/passwd", 4},   {"caf\xc3\xa9", 5},
    };
    {
        // This scope ends the first store and its log capture before the folder is examined and
        // the second store opened.
        LogCapture log;
        FilePrefsStore store(folder.Path(), GetParam());
        for (const auto& [key, value] : values) store.Set(key, value);
        // Overwrites the 13 from the table, so the last write must win; the loop below skips this
        // key for that reason.
        store.Set("level", 14);
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"settings.json"}));  // no temporary files left
    EXPECT_TRUE(nlohmann::json::parse(TempFolder::Read(folder / "settings.json")).is_object());

    LogCapture log;
    // Opened without naming a durability: a file written in either mode has to read the same.
    FilePrefsStore reopened(folder.Path());
    for (const auto& [key, value] : values) {
        if (key == "level") continue;
        EXPECT_EQ(reopened.Get(key), value) << key;
    }
    EXPECT_EQ(reopened.Get("level"), 14);
    // A key that was never written is absent, not 0, which "zero" in the table stores as a real
    // value.
    EXPECT_EQ(reopened.Get("sound"), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());
}
INSTANTIATE_TEST_SUITE_P(FilePrefsStoreTest, FilePrefsStoreRoundTrip,
                         testing::Values(FilePrefsStore::Durability::Durable, FilePrefsStore::Durability::Scratch));

TEST(FilePrefsStoreTest, MissingFolderIsAFreshStartCreatedAtFirstWrite) {
    TempFolder parent("prefs-fresh");
    // Two missing levels, so the first write has to create the parent as well as the folder
    // itself.
    std::filesystem::path folder = parent / "a" / "b";
    LogCapture log;
    FilePrefsStore store(folder);
    EXPECT_EQ(store.Get("level"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder));  // reading creates nothing
    store.Set("level", 2);
    // The temporary store loads from disk, which proves the write arrived there and not only in
    // memory.
    EXPECT_EQ(FilePrefsStore(folder).Get("level"), 2);
    EXPECT_TRUE(log.Lines().empty());
}

// Damaged texts must load as an empty store with one warning and be moved aside unchanged;
// accepted ones must load silently and stay in place.
TEST(FilePrefsStoreTest, StrictFormatAcceptsOnlyAFlatObjectOfInts) {
    struct Case {
        const char* name;
        // A string with its own length, because one case contains a zero byte: 4 bytes plus the 7
        // of "garbage" make 11, while a plain literal would end before the third.
        std::string bytes;
    };
    // The limits are tested one step outside: 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN
    // - 1. The exponent case shows that the notation counts, not the value, since 1e2 is the whole
    // number 100.
    const Case damaged[] = {
        {"empty", ""},
        {"whitespace", " \n"},
        {"truncated", "{\n  \"level\": 5,\n  \"sou"},
        {"truncated after value", "{\"level\": 5"},
        {"text value", "{\"level\": 5, \"sound\": \"on\"}"},
        {"fraction", "{\"level\": 1.5}"},
        {"exponent", "{\"level\": 1e2}"},
        {"boolean", "{\"level\": true}"},
        {"null", "{\"level\": null}"},
        {"nested object", "{\"a\": {\"b\": 1}}"},
        {"array value", "{\"a\": [1]}"},
        {"array", "[1, 2]"},
        {"bare number", "5"},
        {"above int", "{\"level\": 2147483648}"},
        {"below int", "{\"level\": -2147483649}"},
        {"huge", "{\"level\": 99999999999999999999999}"},
        {"duplicate key", "{\"level\": 1, \"level\": 2}"},
        {"trailing bytes", "{\"level\": 1} x"},
        {"two objects", "{}{}"},
        {"garbage bytes", std::string("\xff\xfe\x00\x01garbage", 11)},
        {"bad utf-8 key", "{\"\xff\": 1}"},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the aside name starts again at damaged-1.
        TempFolder folder("prefs-damaged");
        TempFolder::Write(folder / "settings.json", c.bytes);

        LogCapture log;
        FilePrefsStore store(folder.Path());
        EXPECT_EQ(log.Count(LogSeverity::Warning), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
        // Nothing is salvaged from a damaged file, not even its valid members.
        EXPECT_EQ(store.Get("level"), std::nullopt);
        // The file is moved, not copied: until the next write there is no settings.json at all.
        EXPECT_EQ(folder.Entries(), (std::set<std::string>{"settings.json.damaged-1"}));
        EXPECT_EQ(TempFolder::Read(folder / "settings.json.damaged-1"), c.bytes);

        // Play goes on: the next write makes a good file and reports nothing more.
        store.Set("level", 3);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(FilePrefsStore(folder.Path()).Get("level"), 3);
    }

    // These sit just inside the rules: no members, both int limits with white space around the
    // object, and a minus sign before zero.
    const std::pair<const char*, std::string> accepted[] = {
        {"empty object", "{}"},
        {"int limits", " {\"a\": 2147483647, \"b\": -2147483648}\n"},
        {"negative zero", "{\"level\": -0}"},
    };
    for (const auto& [name, bytes] : accepted) {
        SCOPED_TRACE(name);
        TempFolder folder("prefs-accepted");
        TempFolder::Write(folder / "settings.json", bytes);
        LogCapture log;
        FilePrefsStore store(folder.Path());
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(folder.Entries(), (std::set<std::string>{"settings.json"}));
    }
    // The loop above checks only that the files are accepted; this part checks that the limits
    // arrive without being clamped or wrapped.
    TempFolder folder("prefs-limits");
    TempFolder::Write(folder / "settings.json", "{\"a\": 2147483647, \"b\": -2147483648}");
    FilePrefsStore limits(folder.Path());
    EXPECT_EQ(limits.Get("a"), INT_MAX);
    EXPECT_EQ(limits.Get("b"), INT_MIN);
}

TEST(FilePrefsStoreTest, FolderInPlaceOfTheFileIsMovedAsideWhole) {
    TempFolder folder("prefs-dir");
    std::filesystem::create_directory(folder / "settings.json");
    // Content inside the folder shows that it is moved with everything in it, not deleted or
    // emptied.
    TempFolder::Write(folder / "settings.json" / "inside", "keep me");

    LogCapture log;
    FilePrefsStore store(folder.Path());
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1);
    EXPECT_EQ(TempFolder::Read(folder / "settings.json.damaged-1" / "inside"), "keep me");
    // The name is free again after the move, so an ordinary file can take its place.
    store.Set("sound", 0);
    EXPECT_EQ(FilePrefsStore(folder.Path()).Get("sound"), 0);
}

TEST(FilePrefsStoreTest, AsideNamesNeverReplaceEarlierOnes) {
    TempFolder folder("prefs-aside");
    TempFolder::Write(folder / "settings.json.damaged-1", "first");
    // Numbers 1 and 2 are both taken, one by a file and one by a folder, so 3 is the first free
    // name.
    std::filesystem::create_directory(folder / "settings.json.damaged-2");  // an empty folder too
    TempFolder::Write(folder / "settings.json", "third");

    LogCapture log;
    FilePrefsStore store(folder.Path());
    EXPECT_EQ(TempFolder::Read(folder / "settings.json.damaged-1"), "first");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "settings.json.damaged-2"));
    EXPECT_EQ(TempFolder::Read(folder / "settings.json.damaged-3"), "third");
    ASSERT_EQ(log.Lines().size(), 1u);
    // The warning has to give the name actually chosen, or nobody could tell which aside file
    // belongs to it.
    EXPECT_NE(log.Lines()[0].text.find("settings.json.damaged-3"), std::string::npos);
}

TEST(FilePrefsStoreTest, UnwritableFolderKeepsValuesForTheSessionAndReportsOnce) {
    TempFolder parent("prefs-unwritable");
    TempFolder::Write(parent / "blocker", "a file where a folder should be");
    // The parent of this path is a regular file, so the folder can neither exist nor be created.
    std::filesystem::path folder = parent / "blocker" / "rootswing";

    LogCapture log;
    FilePrefsStore store(folder);
    EXPECT_TRUE(log.Lines().empty());  // nothing to read is not damage
    store.Set("level", 4);
    // The second failing write must add no log line: the count below stays at 1 for two calls,
    // while the newer value 5 still replaces 4 in memory.
    store.Set("level", 5);
    EXPECT_EQ(store.Get("level"), 5);
    EXPECT_EQ(log.Count(LogSeverity::Error), 1);
    EXPECT_EQ(TempFolder::Read(parent / "blocker"), "a file where a folder should be");
}

TEST(FilePrefsStoreTest, EmptyFolderNeverWritesIntoTheWorkingDirectory) {
    TempFolder cwd("prefs-cwd");
    std::filesystem::path old = std::filesystem::current_path();
    // With an empty folder, a file name joined to it would be a relative path and land here, so
    // the test makes the working directory one it can inspect.
    std::filesystem::current_path(cwd.Path());
    {
        LogCapture log;
        // Braces are needed: with parentheses this line would declare a function named store
        // instead of an object.
        FilePrefsStore store{std::filesystem::path()};
        store.Set("level", 2);
        EXPECT_EQ(store.Get("level"), 2);
        EXPECT_EQ(log.Count(LogSeverity::Error), 1);
    }
    // Must come before cwd is destroyed, or the process would be left in a removed folder and
    // later relative paths would fail.
    std::filesystem::current_path(old);
    EXPECT_TRUE(cwd.Entries().empty());
}

TEST(FilePrefsStoreTest, DeleteAllLeavesAnEmptyObject) {
    TempFolder folder("prefs-deleteall");
    FilePrefsStore store(folder.Path());
    store.Set("level", 9);
    store.DeleteAll();
    EXPECT_EQ(store.Get("level"), std::nullopt);
    // Started after the deletion, so it covers the reopening alone: what DeleteAll leaves must
    // load without being taken for damage.
    LogCapture log;
    EXPECT_EQ(FilePrefsStore(folder.Path()).Get("level"), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());
}

// What lies at the settings name is examined before it is opened: none of these hangs,
// is read, or is followed out of the data folder; each is kept aside with one warning.
TEST(FilePrefsStoreTest, WrongKindsAreRefusedBeforeTheyAreRead) {
    struct Case {
        const char* name;
        // Prepares settings.json in the first folder. Lambdas without captures convert to this
        // pointer type; a failed ASSERT inside one leaves only the lambda, not the test.
        void (*make)(const TempFolder& folder, const TempFolder& outside);
        // Text that the warning must contain, so a case cannot pass by being refused for another
        // reason.
        const char* reason;
    } cases[] = {
        {"fifo", [](const TempFolder& f, const TempFolder&) { ASSERT_EQ(::mkfifo((f / "settings.json").c_str(), 0600), 0); },
         "it is not a regular file"},
        {"linkOutside",
         [](const TempFolder& f, const TempFolder& o) {
             // Valid content on purpose: if the link were followed, "sound" would read 0 instead
             // of being absent.
             TempFolder::Write(o / "other.json", "{\"sound\": 0}");
             std::filesystem::create_symlink(o / "other.json", f / "settings.json");
         },
         "it links outside the data folder"},
        {"tooLarge",
         [](const TempFolder& f, const TempFolder&) {
             // Still valid JSON, so only the size can refuse it: the padding alone is MaxFileBytes
             // long and the 12 other bytes push it over the limit.
             TempFolder::Write(f / "settings.json", "{\"sound\": 0" + std::string(FilePrefsStore::MaxFileBytes, ' ') + "}");
         },
         "it is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("prefs-kind");
        TempFolder outside("prefs-outside");
        c.make(folder, outside);
        LogCapture log;
        // Opening a fifo for reading normally blocks until a writer comes, so a store that opened
        // it first could hang here.
        FilePrefsStore store(folder.Path());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
        EXPECT_FALSE(store.Get("sound").has_value());
        // Looks at the entry itself; plain exists would follow the link and answer for its target
        // instead.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder / "settings.json.damaged-1")));
        store.Set("sound", 1);
        EXPECT_EQ(FilePrefsStore(folder.Path()).Get("sound"), 1);
    }
}

TEST(FilePrefsStoreTest, ALinkInsideTheFolderIsFollowed) {
    TempFolder folder("prefs-link");
    TempFolder::Write(folder / "real.json", "{\"sound\": 0}");
    // The link holds a full path, yet its target lies in the folder, so it is accepted where
    // linkOutside above is not.
    std::filesystem::create_symlink(folder / "real.json", folder / "settings.json");
    LogCapture log;
    EXPECT_EQ(FilePrefsStore(folder.Path()).Get("sound"), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(FilePrefsStoreTest, StaleTemporariesOfKilledWritesAreRemovedAtStart) {
    TempFolder folder("prefs-stale");
    TempFolder::Write(folder / "settings.json", "{\"sound\": 0}");
    // Holds another value than the real file, so the Get below would show it if this one were
    // read.
    TempFolder::Write(folder / "settings.json.tmp-AbC123", "{\"sound\": 1");
    TempFolder::Write(folder / "settings.json.tmp-x9", "");
    TempFolder::Write(folder / "settings.json.damaged-1", "kept");
    // Has .tmp- in its name but not the settings.json prefix, so the clean-up must leave it alone.
    TempFolder::Write(folder / "notes.tmp-1", "not ours");
    FilePrefsStore store(folder.Path());
    EXPECT_EQ(store.Get("sound"), 0);
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder.Path())) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"settings.json", "settings.json.damaged-1", "notes.tmp-1"}));
}
