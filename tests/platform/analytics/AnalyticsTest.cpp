/*
 * Drives the static Analytics calls and checks where each one arrives: in the probe's callback, in
 * the privacy handler and in the installed sink. The file tests read analytics.jsonl back from a
 * temporary folder and compare it line by line, while a LogCapture counts the warnings. Sink and
 * privacy handler are set through static functions and outlive a single call, so the fixture
 * clears both before and after each test.
 */
#include "platform/analytics/Analytics.h"
#include "tests/support/TraceProbe.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/analytics/FileAnalyticsSink.h"
#include "platform/core/Log.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    TraceProbe probe;
    // The privacy handler may capture a test's locals by reference, and those are gone by
    // TearDown, so it must not stay installed.
    static void Reset() {
        Analytics::SetSink(nullptr);
        Analytics::SetPrivacyHandler({});
    }
};

// A final newline adds no empty entry, so the size equals the number of records: "a\n" gives one
// line. An unterminated tail still counts: "a\nb" gives two.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

TEST_F(AnalyticsTest, ObserverAndPrivacyPanelSeeEachCallInOrder) {
    std::vector<std::string> trace;
    probe.onAnalytics = ([&](std::string_view call, std::optional<int> level) {
        std::string entry(call);
        if (level) entry += ' ' + std::to_string(*level);
        trace.push_back(entry);
    });
    Analytics::SetPrivacyHandler([&] { trace.push_back("panel"); });

    Analytics::LevelStarted(42);
    Analytics::LevelCompleted(42);
    Analytics::LevelFailed(-1);
    Analytics::ShowPrivacy();
    // The observer hears "privacy" before the panel opens, and -1 passes through unchanged.
    EXPECT_EQ(trace, (std::vector<std::string>{"started 42", "completed 42", "failed -1", "privacy", "panel"}));

    // With no sink, observer or panel every call still returns quietly.
    Reset();
    LogCapture log;
    Analytics::LevelStarted(1);
    Analytics::ShowPrivacy();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsTest, FileSinkAppendsOneJsonLinePerCall) {
    TempFolder parent("analytics");
    std::filesystem::path folder = parent / "data";  // created at the first report
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(folder));
    Analytics::LevelStarted(7);
    Analytics::LevelCompleted(7);
    Analytics::ShowPrivacy();
    // A new sink over the same folder, as in the next run of the game, appends.
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(folder));
    Analytics::LevelFailed(8);

    // The second sink is still installed here, so a record has to reach the file by the time its
    // call returns.
    std::vector<std::string> lines = Lines(TempFolder::Read(folder / "analytics.jsonl"));
    // Must stop the test on a mismatch, as a fifth line would index past the end of expected.
    ASSERT_EQ(lines.size(), 4u);
    const std::pair<const char*, std::optional<int>> expected[] = {
        {"started", 7}, {"completed", 7}, {"privacy", std::nullopt}, {"failed", 8}};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        nlohmann::json entry = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(entry["event"], expected[i].first);
        if (expected[i].second)
            EXPECT_EQ(entry["level"], *expected[i].second);
        else
            EXPECT_FALSE(entry.contains("level"));
        EXPECT_EQ(entry["time"].get<std::string>().size(), 20u);  // 2024-05-01T12:00:00Z
    }
}

TEST_F(AnalyticsTest, FileSinkClosesOffALineCutShortByACrash) {
    TempFolder folder("analytics-cut");
    // The second line has no newline, as if the process had died in the middle of writing it.
    TempFolder::Write(folder / "analytics.jsonl", "{\"event\":\"started\",\"level\":1}\n{\"event\":\"compl");
    FileAnalyticsSink sink(folder.Path());
    sink.Record("failed", 3);

    std::vector<std::string> lines = Lines(TempFolder::Read(folder / "analytics.jsonl"));
    // The new record has to start on its own line; appended straight to the cut text it would
    // leave two lines, the second unparsable.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"event\":\"compl");  // earlier content is never rewritten
    EXPECT_EQ(nlohmann::json::parse(lines[2])["level"], 3);
}

TEST_F(AnalyticsTest, UnusableFolderWarnsOnceAndWritesNowhereElse) {
    TempFolder parent("analytics-blocked");
    // A regular file stands where a parent folder is needed, so creating "data" below it fails
    // whatever the user's permissions.
    TempFolder::Write(parent / "blocker", "x");
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(parent / "blocker" / "data"));
    int observed = 0;
    probe.onAnalytics = ([&](std::string_view, std::optional<int>) { ++observed; });

    LogCapture log;
    Analytics::LevelStarted(1);
    Analytics::LevelCompleted(1);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(observed, 2);  // the trace does not depend on the file

    // An empty folder (a failed data folder) records nothing, not into the working directory.
    TempFolder cwd("analytics-cwd");
    std::filesystem::path old = std::filesystem::current_path();
    // The working directory belongs to the whole process; it is put back before the checks, and
    // before cwd is removed.
    std::filesystem::current_path(cwd.Path());
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(std::filesystem::path()));
    Analytics::LevelStarted(2);
    Analytics::LevelStarted(3);
    std::filesystem::current_path(old);
    EXPECT_TRUE(cwd.Entries().empty());
    // One warning from the blocked sink plus one from this new sink: two failing calls on the same
    // sink add only one.
    EXPECT_EQ(log.Count(LogSeverity::Warning), 2);
}

// A record that cannot take a whole line, or that is not a plain file of the data folder,
// is left as it was, with one warning.
TEST_F(AnalyticsTest, FileSinkWritesALineWholeOrNotAtAll) {
    struct Case {
        const char* name;
        // Returns void so that ASSERT_EQ can be used inside; a failure there leaves only the
        // lambda, not the test.
        void (*make)(const TempFolder& folder, const TempFolder& outside);
        const char* reason;
        rlim_t sizeLimit;  // the file size limit stands in for a full disk
    } cases[] = {
        {"fullDisk", [](const TempFolder& f, const TempFolder&) { TempFolder::Write(f / "analytics.jsonl", "{}\n"); },
         "File too large", 20},
        {"linkOutside",
         [](const TempFolder& f, const TempFolder& o) {
             std::filesystem::create_symlink(o / "elsewhere.jsonl", f / "analytics.jsonl");
         },
         "it links outside the data folder", RLIM_INFINITY},
        {"fifo", [](const TempFolder& f, const TempFolder&) { ASSERT_EQ(::mkfifo((f / "analytics.jsonl").c_str(), 0600), 0); },
         "it is not a regular file", RLIM_INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("analytics-whole");
        TempFolder outside("analytics-outside");
        c.make(folder, outside);
        // Read only for the size-limited case: the link has no target, and reading a fifo without
        // a writer would block.
        const std::string before = c.sizeLimit == RLIM_INFINITY ? "" : TempFolder::Read(folder / "analytics.jsonl");
        FileAnalyticsSink sink(folder.Path());
        LogCapture log;
        struct rlimit saved;
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Passing the size limit raises SIGXFSZ, which ends the process by default. Ignored, the
        // write fails with EFBIG instead, the "File too large" in the table.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = saved;
        // Only the soft limit drops, so it can be raised again without privileges. With 3 bytes in
        // the file and a limit of 20, 17 are left, fewer than the record needs but enough for a
        // partial write.
        limited.rlim_cur = c.sizeLimit;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        sink.Record("completed", 123456789);
        sink.Record("completed", 123456790);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        ASSERT_EQ(log.Lines().size(), 1u) << "reported once";
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
        if (c.sizeLimit != RLIM_INFINITY) {
            EXPECT_EQ(TempFolder::Read(folder / "analytics.jsonl"), before);
        }
        // Nothing was created through the dangling link.
        EXPECT_FALSE(std::filesystem::exists(outside / "elsewhere.jsonl"));
    }
}
