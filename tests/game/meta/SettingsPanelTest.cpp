/*
 * Drives the settings panel through its button handlers and checks the labels, the stored values,
 * the audio player and the order of effects together. Build presets the settings, starts the
 * services with a soundtrack and wires a hidden panel; tests then open it and press its switches.
 * The shared trace gives the order of clicks, music changes and analytics calls, which matters
 * because a click depends on the sound setting at the moment it is played.
 */
#include <gtest/gtest.h>
#include "tests/support/TraceProbe.h"

#include <optional>
#include <string>
#include <vector>

#include "game/meta/PrivacyPanel.h"
#include "game/meta/SettingsController.h"
#include "platform/ui/TextLabel.h"
#include "tests/game/meta/MetaFixture.h"

using namespace meta_test;

namespace {

// The settings panel as authored: hidden, with its two labels, told to the audio player.
class SettingsPanelTest : public MetaFixture {
protected:
    // Settings are stored before the services start, so the audio player is set up with them. The
    // panel is hidden before its controller is added, and labels and player are assigned while it
    // is still hidden.
    void Build(std::vector<std::pair<std::string, int>> stored = {}) {
        for (auto& [k, v] : stored) Prefs::SetInt(k, v);
        StartServices(true);
        panel = GameObject::Create("Settings");
        panel->SetActive(false);
        soundLabel = GameObject::Create("SoundLabel", panel->GetTransform())->AddComponent<TextLabel>();
        musicLabel = GameObject::Create("MusicLabel", panel->GetTransform())->AddComponent<TextLabel>();
        settings = panel->AddComponent<SettingsController>();
        settings->soundToggle = soundLabel;
        settings->musicToggle = musicLabel;
        settings->audioReactor = audio;
        // One frame lets start-up finish, and the trace is then emptied so that the soundtrack's
        // start does not count in a test.
        Frames(1);
        trace.clear();
    }
    // One press per frame: the click's cooldown counts game time, which stands still in a frame.
    void Press(void (SettingsController::*op)()) {
        (settings->*op)();
        Frames(1);
    }
    static std::optional<int> Stored(std::string_view key) {
        if (!Prefs::HasKey(key)) return std::nullopt;
        return Prefs::GetInt(key);
    }

    GameObject* panel = nullptr;
    TextLabel *soundLabel = nullptr, *musicLabel = nullptr;
    SettingsController* settings = nullptr;
};

TEST_F(SettingsPanelTest, OpeningShowsEachSwitchAsStored) {
    struct Case {
        std::vector<std::pair<std::string, int>> stored;
        const char* sound;
        const char* music;
    };
    const Case cases[] = {
        {{}, "ON", "ON"},  // fresh install
        {{{"music", 0}}, "ON", "OFF"},
        {{{"sound", 0}, {"music", 1}}, "OFF", "ON"},
        {{{"music", 2}}, "ON", "OFF"},  // a stray value reads as off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sound) + "/" + c.music);
        Prefs::DeleteAll();
        Build(c.stored);
        int writes = 0;
        {
            // Shadows the fixture's probe by name only: both listen at once, so the trace still
            // receives the click while this one counts writes. Its block ends the counting right
            // after the opening.
            TraceProbe probe;
            probe.onSetting = [&](std::string_view, int) { ++writes; };
            settings->ShowPanel();
        }
        EXPECT_TRUE(panel->ActiveSelf());
        EXPECT_EQ(soundLabel->GetText(), c.sound);
        EXPECT_EQ(musicLabel->GetText(), c.music);
        EXPECT_EQ(writes, 0);  // opening only reads
        // The click obeys the sound switch as it stands.
        EXPECT_EQ(trace, std::string(c.sound) == "ON" ? std::vector<std::string>{"sound buttonPress"}
                                                      : std::vector<std::string>{});
        // Panel and services are both removed, since the next row's Build creates new ones with
        // different stored settings.
        Scene::Current()->Destroy(panel);
        Scene::Current()->Destroy(audio->GetGameObject());
    }
}

// The click comes before the flip in both directions. Turning off, the sound is still on and the
// click is heard; turning on, it is still off and the click is silent.
TEST_F(SettingsPanelTest, TheSoundSwitchClicksBeforeItTurnsOffAndNotWhenItTurnsOn) {
    Build();
    Press(&SettingsController::ShowPanel);
    trace.clear();

    Press(&SettingsController::OnSoundPressed);
    EXPECT_EQ(trace, std::vector<std::string>{"sound buttonPress"});
    EXPECT_EQ(Stored("sound"), 0);
    EXPECT_EQ(soundLabel->GetText(), "OFF");
    EXPECT_FALSE(ZestWorks::ZestAudio::isSfxActive);

    Press(&SettingsController::OnSoundPressed);
    // The trace was not cleared after the first press, so a list that still holds one entry proves
    // the second press was silent.
    EXPECT_EQ(trace, std::vector<std::string>{"sound buttonPress"});  // no second click
    EXPECT_EQ(Stored("sound"), 1);
    EXPECT_EQ(soundLabel->GetText(), "ON");
    EXPECT_TRUE(ZestWorks::ZestAudio::isSfxActive);
    EXPECT_EQ(musicLabel->GetText(), "ON");
    // Showing the panel and flipping the sound must not write the music setting, even though its
    // label reads ON.
    EXPECT_FALSE(Prefs::HasKey("music"));
}

TEST_F(SettingsPanelTest, TheMusicSwitchStopsAndRestartsTheSameSoundtrack) {
    Build();
    // Kept to prove later that the restart uses this same source and not a second one playing
    // beside it.
    AudioSource* source = audio->SoundtrackSource();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->IsPlaying());
    Press(&SettingsController::ShowPanel);
    trace.clear();

    Press(&SettingsController::OnMusicPressed);
    // Both presses click, because the music switch leaves the sound setting on.
    EXPECT_EQ(trace, (std::vector<std::string>{"sound buttonPress", "music off"}));
    EXPECT_EQ(Stored("music"), 0);
    EXPECT_EQ(musicLabel->GetText(), "OFF");
    EXPECT_FALSE(source->IsPlaying());

    trace.clear();
    Press(&SettingsController::OnMusicPressed);
    EXPECT_EQ(trace, (std::vector<std::string>{"sound buttonPress", "music on"}));
    EXPECT_EQ(Stored("music"), 1);
    EXPECT_EQ(musicLabel->GetText(), "ON");
    EXPECT_EQ(audio->SoundtrackSource(), source);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(soundLabel->GetText(), "ON");
}

TEST_F(SettingsPanelTest, PrivacyAsksTheSdkFirstThenClicksAndThePanelStaysOpen) {
    Build();
    GameObject* holder = GameObject::Create("Privacy");
    GameObject* view = GameObject::Create("PrivacyPanel", holder->GetTransform());
    view->SetActive(false);
    // The holder is off while its component is added and its view assigned, so the set-up that
    // runs on activation finds the view in place.
    holder->SetActive(false);
    auto* privacy = holder->AddComponent<PrivacyPanel>();
    privacy->panel = view;
    holder->SetActive(true);  // its set-up installs the handler
    Press(&SettingsController::ShowPanel);
    trace.clear();

    Press(&SettingsController::OnPrivacyPressed);
    EXPECT_EQ(trace, (std::vector<std::string>{"analytics privacy", "sound buttonPress"}));
    EXPECT_TRUE(view->ActiveSelf());
    // The privacy view opens over the settings, which stay active beneath it.
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(soundLabel->GetText(), "ON");

    trace.clear();
    // Called directly, since Press takes only SettingsController handlers; no frame follows this
    // click.
    privacy->OnClosePressed();
    EXPECT_EQ(trace, std::vector<std::string>{"sound buttonPress"});
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_TRUE(panel->ActiveSelf());

    // Once the view is gone the SDK's call still reports, and shows nothing.
    Scene::Current()->Destroy(holder);
    // Besides following the removal, this frame moves game time on from the closing click, so the
    // next press can be heard.
    Frames(1);
    trace.clear();
    Press(&SettingsController::OnPrivacyPressed);
    EXPECT_EQ(trace, (std::vector<std::string>{"analytics privacy", "sound buttonPress"}));
}

TEST_F(SettingsPanelTest, CloseClicksThenHidesThePanel) {
    Build();
    Press(&SettingsController::ShowPanel);
    std::vector<std::string> order;
    // The trace does not record objects being shown or hidden, so this hook and the sound probe
    // write to one list, which gives their order. It is set after the opening, which is therefore
    // not in the list.
    scene.onActiveChanged = [&](GameObject& go) { order.push_back(go.GetName() + (go.ActiveSelf() ? " on" : " off")); };
    TraceProbe probe;
    probe.onSound = [&](std::string_view n) { order.push_back("sound " + std::string(n)); };
    settings->OnClosePressed();
    EXPECT_EQ(order, (std::vector<std::string>{"sound buttonPress", "Settings off"}));
    EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
