// The aids' saved keys: defaults when missing or damaged, and the best stars kept.
#include "game/extras/ExtrasSettings.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"

namespace {
// A fresh in-memory store for each test, so keys saved by one test cannot reach the next.
struct AidSettings : testing::Test {
    void SetUp() override { Prefs::SetStore(std::make_unique<MemoryPrefsStore>()); }
    void TearDown() override { Prefs::SetStore(nullptr); }
};
}  // namespace

TEST_F(AidSettings, MissingOrDamagedKeysReadAsTheirDefaults) {
    EXPECT_EQ(Extras::HintsUsed(), 0);
    EXPECT_EQ(Extras::BestStars("Level01"), 0);
    EXPECT_FALSE(Extras::EndingSeen());
    // Out-of-range values count as damaged and are not clamped: 7 stars reads as 0, not as the
    // highest valid count, and 5 does not pass for a true flag.
    Prefs::SetInt("hints_used", -4);
    Prefs::SetInt("stars_Level01", 7);
    Prefs::SetInt("stars_Level02", -1);
    Prefs::SetInt("ending_seen", 5);
    EXPECT_EQ(Extras::HintsUsed(), 0);
    EXPECT_EQ(Extras::BestStars("Level01"), 0);
    EXPECT_EQ(Extras::BestStars("Level02"), 0);
    EXPECT_FALSE(Extras::EndingSeen());
    EXPECT_EQ(Extras::TotalStars({"Level01", "Level02", "Level03"}), 0);
}

TEST_F(AidSettings, OnlyABetterResultReplacesTheBestStars) {
    EXPECT_EQ(Extras::KeepBestStars("Level03", 2), 2);
    // A worse result gives back the kept 2 and leaves the saved key as it was.
    EXPECT_EQ(Extras::KeepBestStars("Level03", 1), 2);
    EXPECT_EQ(Prefs::GetInt("stars_Level03", 0), 2);
    EXPECT_EQ(Extras::KeepBestStars("Level03", 3), 3);
    EXPECT_EQ(Extras::KeepBestStars("Level04", 1), 1);
    // 3 for Level03, 1 for Level04 and 0 for Level05, which has no key.
    EXPECT_EQ(Extras::TotalStars({"Level03", "Level04", "Level05"}), 4);
}
