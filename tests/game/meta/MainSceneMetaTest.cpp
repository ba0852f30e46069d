/*
 * Loads the authored main scene and checks the settings, privacy, result and wallet panels in it.
 * Each test starts with a freshly loaded scene, presses buttons by name and reads labels, colours
 * and visibility by object path. The static audio switches, the persisted settings and the trace
 * show what a press did beyond the screen. Pressing works only on buttons a player could reach at
 * that moment, while the path lookup finds hidden objects too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/GameAudio.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/SettingsController.h"
#include "platform/assets/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "tests/game/meta/MetaFixture.h"

using namespace meta_test;

namespace {

// The authored main scene, driven through its buttons as a player would press them.
class MainSceneMetaTest : public MetaFixture {
protected:
    // Runs once ahead of the suite's tests, so the sounds are registered before a scene is loaded.
    static void SetUpTestSuite() { GameAudio::RegisterGameSounds(); }
    MainSceneMetaTest() {
        Resources::SetRoot(Resources::DefaultRoot());
        // This pointer is static and outlives a scene, so it is cleared before the new scene
        // loads.
        ZestWorks::ZestAudio::lib = nullptr;
        EXPECT_TRUE(Resources::LoadScene("Scenes/Main"));
        Frames(2);
        // Drops what loading and the first two frames traced, so that a test sees only the results
        // of its own actions.
        trace.clear();
    }
    ~MainSceneMetaTest() override { Resources::ClearCache(); }

    // Presses the named button if it can be pressed, then runs a frame.
    bool Press(std::string_view name) {
        Button* b = Button::FindPressable(name);
        // A hidden or locked button is not found, and the false lets ASSERT_TRUE end the test at
        // the press that failed.
        if (!b) return false;
        b->Click();
        Frames(1);
        return true;
    }
    // The object at a path from a top object, active or not.
    GameObject* At(std::string_view path) const {
        // Walks one name per round: "Canvas/Settings/Card" looks for "Canvas" among the top
        // objects, then "Settings" among its children, then "Card". The last name leaves the path
        // empty, which ends the loop. An empty path or an unmatched name gives null, and among
        // siblings of the same name the last one is taken.
        GameObject* found = nullptr;
        std::vector<Transform*> level = scene.RootObjects();
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string_view name = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            found = nullptr;
            for (Transform* t : level)
                if (t->GetGameObject()->GetName() == name) found = t->GetGameObject();
            if (!found) return nullptr;
            level.clear();
            for (size_t i = 0; i < found->ChildCount(); ++i) level.push_back(found->ChildAt(i)->GetTransform());
        }
        return found;
    }
    std::string Text(std::string_view path) const {
        GameObject* go = At(path);
        TextLabel* label = go ? go->GetComponent<TextLabel>() : nullptr;
        // Returns a marker with the path instead of failing, so a mismatch names the label that
        // was not found.
        return label ? label->GetText() : "<no label at " + std::string(path) + ">";
    }
    bool Shown(std::string_view path) const {
        GameObject* go = At(path);
        // Asks for the state including the parents, since an active child of a hidden panel is not
        // shown.
        return go && go->ActiveInHierarchy();
    }
};

TEST_F(MainSceneMetaTest, TheSettingsButtonsSwitchSoundAndMusic) {
    const std::string sound = "Canvas/Settings/Card/SoundButton/SoundLabel";
    const std::string music = "Canvas/Settings/Card/MusicButton/MusicLabel";
    EXPECT_FALSE(Shown("Canvas/Settings"));
    EXPECT_EQ(Button::FindPressable("SoundButton"), nullptr);

    ASSERT_TRUE(Press("SettingsButton"));
    EXPECT_TRUE(Shown("Canvas/Settings"));
    EXPECT_EQ(Text(sound), "ON");
    EXPECT_EQ(Text(music), "ON");

    // Copied before the press, so the face can be compared both when it greys and when it returns.
    const Color onFace = At("Canvas/Settings/Card/SoundButton")->GetComponent<Image>()->color;
    ASSERT_TRUE(Press("SoundButton"));
    EXPECT_EQ(Text(sound), "OFF");
    // Off shows by more than the word: the switch's face greys.
    EXPECT_FALSE(At("Canvas/Settings/Card/SoundButton")->GetComponent<Image>()->color == onFace);
    EXPECT_FALSE(ZestWorks::ZestAudio::isSfxActive);
    ASSERT_TRUE(Press("MusicButton"));
    EXPECT_EQ(Text(music), "OFF");
    EXPECT_FALSE(ZestWorks::ZestAudio::isMusicActive);
    // The default of -1 tells a stored 0 from a setting that was never written.
    EXPECT_EQ(Prefs::GetInt("sound", -1), 0);
    EXPECT_EQ(Prefs::GetInt("music", -1), 0);
    ASSERT_TRUE(Press("SoundButton"));
    EXPECT_EQ(Text(sound), "ON");
    EXPECT_TRUE(At("Canvas/Settings/Card/SoundButton")->GetComponent<Image>()->color == onFace);
    ASSERT_TRUE(Press("MusicButton"));
    EXPECT_EQ(Text(music), "ON");
    EXPECT_TRUE(ZestWorks::ZestAudio::isMusicActive);

    ASSERT_TRUE(Press("CloseButton"));
    EXPECT_FALSE(Shown("Canvas/Settings"));
    // Reopened, the labels come from the settings again.
    Prefs::SetInt("music", 0);
    // The music label last read "ON" and the setting changed while the panel was closed, so "OFF"
    // can only come from a new read on opening.
    ASSERT_TRUE(Press("SettingsButton"));
    EXPECT_EQ(Text(music), "OFF");
}

TEST_F(MainSceneMetaTest, ThePrivacyButtonOpensTheViewOverTheSettings) {
    ASSERT_TRUE(Press("SettingsButton"));
    trace.clear();
    ASSERT_TRUE(Press("PrivacyButton"));
    // The analytics entry has to be the first thing the press traces, ahead of any sound.
    EXPECT_EQ(trace.front(), "analytics privacy");
    EXPECT_TRUE(Shown("Canvas/Privacy/PrivacyPanel"));
    EXPECT_TRUE(Shown("Canvas/Settings"));
    EXPECT_NE(Text("Canvas/Privacy/PrivacyPanel/Card/PrivacyText").find("never sent"), std::string::npos);

    ASSERT_TRUE(Press("PrivacyCloseButton"));
    EXPECT_FALSE(Shown("Canvas/Privacy/PrivacyPanel"));
    EXPECT_TRUE(Shown("Canvas/Settings"));
}

TEST_F(MainSceneMetaTest, AResultPanelLocksItsButtonDuringItsEntrance) {
    for (const char* panel : {"Win", "Fail"}) {
        SCOPED_TRACE(panel);
        const std::string button = std::string(panel) == "Win" ? "NextButton" : "RetryButton";
        // The panel is still hidden, so it is fetched by path, which works for inactive objects.
        GameObject* go = At(std::string("Canvas/") + panel);
        ASSERT_NE(go, nullptr);
        go->SetActive(true);
        // RunUntil takes a time on the game clock, so both limits are counted from the moment the
        // panel was shown.
        const double shown = Time::GameTime();
        EXPECT_EQ(Button::FindPressable(button), nullptr);
        // The two checks bracket the unlocking: still locked 1.2 s after showing, pressable at 1.3
        // s.
        RunUntil(shown + 1.2);
        EXPECT_EQ(Button::FindPressable(button), nullptr);
        RunUntil(shown + 1.3);
        EXPECT_NE(Button::FindPressable(button), nullptr);
        // Hides the panel again, so that the Fail round does not run with Win still open.
        go->SetActive(false);
    }
}

TEST_F(MainSceneMetaTest, TheWalletShowsItsAmounts) {
    ASSERT_NE(CurrencyManager::instance.Get(), nullptr);
    EXPECT_EQ(Text("Canvas/MainCurrency/MainCurrencyText"), "0");
    EXPECT_EQ(Text("Canvas/SideCurrency/SideCurrencyText"), "0");
    CurrencyManager::Add(50, CurrencyType::MainCurrency, false);
    EXPECT_EQ(Text("Canvas/MainCurrency/MainCurrencyText"), "50");
    // The sound name comes from the authored scene, and the event is raised before the sound
    // plays.
    EXPECT_EQ(trace, (std::vector<std::string>{"event OnMainCurrencyIncreased", "sound coinGain"}));
    EXPECT_EQ(Prefs::GetInt("MainCurrency"), 50);
}

}  // namespace
