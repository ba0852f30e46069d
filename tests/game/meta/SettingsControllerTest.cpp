/*
 * Checks the rules for reading, setting and flipping an on/off setting kept as an integer, against
 * a fresh in-memory store for each test. Reading goes through the static GetValue, while writing
 * and flipping go through a live component. The tests then look into the store directly, to see
 * what was written and what was left absent.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/meta/SettingsController.h"
#include "platform/core/Core.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"

// A friend of the store: it reaches the two private operations through a live component.
class SettingsControllerTest : public testing::Test {
protected:
    // Members are built before this body runs, so the component already exists when the store goes
    // in; the store is in place before a test body touches a setting.
    SettingsControllerTest() { Prefs::SetStore(std::make_unique<MemoryPrefsStore>()); }
    ~SettingsControllerTest() override { Prefs::SetStore(nullptr); }

    bool Toggle(std::string_view key) { return controller->ToggleValue(key); }
    void Set(std::string_view key, bool value) { controller->SetValue(key, value); }
    // Tells an absent key from a stored 0, which reading the integer alone could not do.
    static std::optional<int> Stored(std::string_view key) {
        if (!Prefs::HasKey(key)) return std::nullopt;
        return Prefs::GetInt(key);
    }

    // Declared before the controller, because members are built in order and the object is created
    // in this scene.
    Scene scene;
    SettingsController* controller = GameObject::Create("Settings")->AddComponent<SettingsController>();
};

TEST_F(SettingsControllerTest, FreshInstallHasBothSwitchesOn) {
    EXPECT_TRUE(SettingsController::GetValue("sound"));
    EXPECT_TRUE(SettingsController::GetValue("music"));
}

TEST_F(SettingsControllerTest, OnlyOneReadsAsOnAndToggleStoresZeroOrOne) {
    struct Case {
        std::optional<int> stored;
        bool readsOn;
        bool toggledTo;
        int storedAfter;
    };
    const Case cases[] = {
        {std::nullopt, true, false, 0},
        {1, true, false, 0},
        {0, false, true, 1},
        {2, false, true, 1},  // a stray value counts as off and is repaired by the next flip
        {-1, false, true, 1},
    };
    for (const Case& c : cases) {
        // Rows share one store, so it is emptied first; otherwise the row for an absent key would
        // find the value left by a previous one.
        Prefs::DeleteAll();
        if (c.stored) Prefs::SetInt("sound", *c.stored);
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        EXPECT_EQ(SettingsController::GetValue("sound"), c.readsOn);
        EXPECT_EQ(Toggle("sound"), c.toggledTo);
        EXPECT_EQ(Stored("sound"), c.storedAfter);
        // Reads back through GetValue, so the returned state and the stored number must agree.
        EXPECT_EQ(SettingsController::GetValue("sound"), c.toggledTo);
    }
}

TEST_F(SettingsControllerTest, TogglingTwiceFromFreshReturnsOffThenOn) {
    EXPECT_FALSE(Toggle("music"));
    EXPECT_EQ(Stored("music"), 0);
    EXPECT_TRUE(Toggle("music"));
    EXPECT_EQ(Stored("music"), 1);
}

TEST_F(SettingsControllerTest, SetValueWritesZeroOrOne) {
    Set("sound", false);
    EXPECT_EQ(Stored("sound"), 0);
    EXPECT_FALSE(SettingsController::GetValue("sound"));
    Set("sound", true);
    EXPECT_EQ(Stored("sound"), 1);
    EXPECT_TRUE(SettingsController::GetValue("sound"));
}

TEST_F(SettingsControllerTest, TheTwoSwitchesAreIndependent) {
    // Three flips from a fresh store go on to off, on, off, ending at a stored 0.
    Toggle("sound");
    Toggle("sound");
    Toggle("sound");
    EXPECT_FALSE(SettingsController::GetValue("sound"));
    // Music was neither written nor defaulted into the store by the sound flips; it still reads as
    // on because it is absent.
    EXPECT_FALSE(Prefs::HasKey("music"));
    EXPECT_TRUE(SettingsController::GetValue("music"));
    Set("music", false);
    EXPECT_EQ(Stored("sound"), 0);
}
