#include "platform/analytics/Analytics.h"
#include "tests/support/TraceProbe.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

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
    static void Reset() {
        Analytics::SetSink(nullptr);
        Analytics::SetPrivacyHandler({});
    }
};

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

    std::vector<std::string> lines = Lines(TempFolder::Read(folder / "analytics.jsonl"));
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
    TempFolder::Write(folder / "analytics.jsonl", "{\"event\":\"started\",\"level\":1}\n{\"event\":\"compl");
    FileAnalyticsSink sink(folder.Path());
    sink.Record("failed", 3);

    std::vector<std::string> lines = Lines(TempFolder::Read(folder / "analytics.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"event\":\"compl");  // earlier content is never rewritten
    EXPECT_EQ(nlohmann::json::parse(lines[2])["level"], 3);
}

TEST_F(AnalyticsTest, UnusableFolderWarnsOnceAndWritesNowhereElse) {
    TempFolder parent("analytics-blocked");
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
    std::filesystem::current_path(cwd.Path());
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(std::filesystem::path()));
    Analytics::LevelStarted(2);
    Analytics::LevelStarted(3);
    std::filesystem::current_path(old);
    EXPECT_TRUE(cwd.Entries().empty());
    EXPECT_EQ(log.Count(LogSeverity::Warning), 2);
}
