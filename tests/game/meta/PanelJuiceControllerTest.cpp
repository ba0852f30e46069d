/*
 * Checks how a result panel animates in, by showing one on a fixed frame clock and sampling its
 * scales, tilt and button lock after the frames. Tests build a hidden panel, let a few frames
 * pass, show it, then compare the samples with the time since the showing. The showing itself
 * resets the parts, locks the button and starts the tweens and sounds, so some checks read the
 * panel before any frame has run. Helpers from the fixture move the clock and keep the trace that
 * the sound test reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/meta/PanelJuiceController.h"
#include "kit/tween/ZestTweener.h"
#include "tests/game/meta/MetaFixture.h"
#include "platform/ui/Button.h"

using namespace meta_test;

namespace {

// A result panel as the main scene has one: hidden, with its parts and button below it.
class PanelJuiceControllerTest : public MetaFixture {
protected:
    // The tween scheduler and the audio player are up before a panel exists, because a showing
    // uses both at once.
    PanelJuiceControllerTest() { StartServices(); }

    // The panel is switched off before the component is added, so activation comes first in Show,
    // with every reference already wired. A repeated call overwrites the pointers and leaves the
    // earlier panel in the scene; the caller destroys it.
    void MakePanel(bool rotateEmoji, std::vector<std::shared_ptr<ZestWorks::ZestSoundClip>> sounds = {}) {
        panel = GameObject::Create("Win");
        panel->SetActive(false);
        Transform* top = panel->GetTransform();
        header = GameObject::Create("Header", top)->GetTransform();
        emoji = GameObject::Create("Emoji", top)->GetTransform();
        info = GameObject::Create("Info", top)->GetTransform();
        button = GameObject::Create("NextButton", top)->AddComponent<Button>();
        juice = panel->AddComponent<PanelJuiceController>();
        juice->header = header;
        juice->emoji = emoji;
        juice->info = info;
        juice->button = button;
        juice->rotateEmoji = rotateEmoji;
        juice->sounds = std::move(sounds);
    }
    // Shows the panel between frames, as the game state machine does; returns the clock.
    double Show() {
        panel->SetActive(true);
        return Time::GameTime();
    }
    // The emoji's tilt about z in (-180, 180].
    float Tilt() const {
        // A tilt of -10 reads back as 350, and 350 - 360 = -10. Exactly 180 stays positive.
        float z = emoji->localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    struct Sample {
        float panel, header, emoji, info, tilt;
        bool interactable;
    };
    // Only the x scale is sampled, so a part growing unevenly in y or z would not show up here.
    Sample Now() const {
        return {panel->GetTransform()->localScale().x, header->localScale().x, emoji->localScale().x,
                info->localScale().x, Tilt(), button->interactable};
    }
    // One sample per frame, for `seconds` of frames.
    std::vector<Sample> Record(double seconds) {
        std::vector<Sample> out;
        // Seconds are rounded to whole frames: 3.2 s is 204.8 frames, so 205 run. Samples are
        // taken after their frame, so entry i belongs to (i + 1) / 64 s.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) {
            loop.RunFrame();
            out.push_back(Now());
        }
        return out;
    }

    GameObject* panel = nullptr;
    Transform *header = nullptr, *emoji = nullptr, *info = nullptr;
    Button* button = nullptr;
    PanelJuiceController* juice = nullptr;
};

TEST_F(PanelJuiceControllerTest, ButtonIsLockedForTheFirstQuarterAfterASecond) {
    MakePanel(false);
    Frames(3);
    const double shown = Show();
    EXPECT_FALSE(button->interactable);
    // The lookup by name must also respect the lock, so a locked button is not found at all.
    EXPECT_EQ(Button::FindPressable("NextButton"), nullptr);
    double unlockedAt = -1;
    // The limit of 3 s ends the loop if the button stays locked; unlockedAt is then still -1 and
    // the lower bound below fails.
    while (unlockedAt < 0 && Time::GameTime() < shown + 3) {
        loop.RunFrame();
        if (button->interactable) unlockedAt = Time::GameTime() - shown;
    }
    // 1.25 s is 80 frames. The window lets the unlock be seen up to two frames late, at 82 frames
    // or 1.28125 s, but not early.
    EXPECT_GE(unlockedAt, 1.25 - 1e-6);
    EXPECT_LE(unlockedAt, 1.25 + 2 * kDt);
    EXPECT_EQ(Button::FindPressable("NextButton"), button);
}

TEST_F(PanelJuiceControllerTest, PartsGrowOneAfterAnotherFromNothing) {
    MakePanel(false);
    panel->GetTransform()->SetLocalScale({2, 2, 2});  // whatever the last showing left
    Frames(2);
    Show();
    // Read before any frame runs: the zero scales and the tilt must be set by the showing itself,
    // or one frame could draw the panel at its old size.
    const Sample at0 = Now();
    EXPECT_EQ(at0.panel, 0);
    EXPECT_EQ(at0.header, 0);
    EXPECT_EQ(at0.emoji, 0);
    EXPECT_EQ(at0.info, 0);
    EXPECT_NEAR(at0.tilt, -10, 1e-3);

    // (time after showing, which parts have started growing, which have settled at 1)
    struct Case {
        double t;
        bool panelGrowing, emojiGrowing, infoGrowing;
        bool panelDone, emojiDone, infoDone;
    };
    // A false growing flag demands that the part has not started, while a false done flag asserts
    // nothing, because those checks sit behind an if. Infos are last to start, between 0.85 and
    // 1.1 s.
    const Case cases[] = {
        {0.25, true, false, false, false, false, false},
        {0.6, true, true, false, false, false, false},
        {0.85, true, true, true, true, false, false},
        {1.1, true, true, true, true, true, false},
        {1.3, true, true, true, true, true, true},
    };
    const double shown = Time::GameTime();
    for (const Case& c : cases) {
        // Stops at the first frame at or past the time: 0.6 s is 38.4 frames, so that row is read
        // at frame 39, about 0.609 s.
        RunUntil(shown + c.t);
        SCOPED_TRACE("t = " + std::to_string(c.t));
        const Sample s = Now();
        EXPECT_EQ(s.panel > 0, c.panelGrowing);
        EXPECT_EQ(s.header, s.panel);  // the header grows in step with its panel
        EXPECT_EQ(s.emoji > 0, c.emojiGrowing);
        EXPECT_EQ(s.info > 0, c.infoGrowing);
        if (c.panelDone) {
            EXPECT_FLOAT_EQ(s.panel, 1);
        }
        if (c.emojiDone) {
            EXPECT_FLOAT_EQ(s.emoji, 1);
        }
        if (c.infoDone) {
            EXPECT_LT(s.info, 1.0f);  // breathing in towards 0.8 from 1.25 s
        }
    }
    // Two seconds are enough for the breath to reach its smallest size. Frames may fall either
    // side of the exact low point, hence the tolerance of 0.01.
    const std::vector<Sample> idle = Record(2);
    float lowest = 1;
    for (const Sample& s : idle) lowest = std::min(lowest, s.info);
    EXPECT_NEAR(lowest, 0.8f, 0.01f);
}

TEST_F(PanelJuiceControllerTest, WithoutRotationTheEmojiRestsTiltedAfterItsEntrance) {
    MakePanel(false);
    Frames(2);
    Show();
    // All 192 frames are checked, so a swing that started late would be caught too.
    for (const Sample& s : Record(3)) EXPECT_NEAR(s.tilt, -10, 1e-3);
    EXPECT_FLOAT_EQ(emoji->localScale().x, 1);
    EXPECT_NEAR(emoji->localEulerAngles().z, 350, 1e-3);
    EXPECT_EQ(juice->Tweens().size(), 5u);  // four entrances and the breath; no swing
}

TEST_F(PanelJuiceControllerTest, RotationSwingsTheEmojiFromOneSecondBetweenItsTilts) {
    MakePanel(true);
    Frames(2);
    Show();
    const std::vector<Sample> samples = Record(3.5);
    float low = 0, high = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = (i + 1) * kDt;
        // The last frame held to the resting tilt is number 63, at 0.984 s; frame 64 lands on 1.0
        // s, where the swing may begin.
        if (t < 1.0 - 1e-6) {
            EXPECT_NEAR(samples[i].tilt, -10, 1e-3) << "at " << t;
        }
        low = std::min(low, samples[i].tilt);
        high = std::max(high, samples[i].tilt);
    }
    // Both ends are checked with a tolerance in both directions, so the swing must reach its tilts
    // and must not go past them.
    EXPECT_NEAR(low, -10, 0.05);
    EXPECT_NEAR(high, 10, 0.05);
}

TEST_F(PanelJuiceControllerTest, ASecondShowingRestartsTheEntranceWithNothingLeftOver) {
    MakePanel(true);
    Frames(2);
    Show();
    const std::vector<Sample> first = Record(3.2);
    // A copy of the list, so the first showing's tweens can still be examined after the second
    // showing has replaced the controller's own.
    const auto firstTweens = juice->Tweens();
    // Four entrances plus the breath and the swing, both running by 3.2 s.
    ASSERT_EQ(firstTweens.size(), 6u);

    // Hidden, the idle motion runs on; showing again stops all of it first.
    panel->SetActive(false);
    // Ten hidden frames move the idle motion to another phase, so anything left running would not
    // line up with the first recording.
    Frames(10);
    Show();
    for (const auto& t : firstTweens) EXPECT_FALSE(t->isPlaying);
    // Just the entrances at this point; the breath and the swing join later and bring the count
    // back to 6.
    EXPECT_EQ(juice->Tweens().size(), 4u);
    const Sample at0 = Now();
    EXPECT_EQ(at0.panel, 0);
    EXPECT_EQ(at0.info, 0);
    EXPECT_NEAR(at0.tilt, -10, 1e-3);
    EXPECT_FALSE(at0.interactable);

    // Frame for frame the same as the first showing: a leftover swing or breath would show.
    const std::vector<Sample> second = Record(3.2);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1) + " after showing");
        EXPECT_FLOAT_EQ(second[i].panel, first[i].panel);
        EXPECT_FLOAT_EQ(second[i].emoji, first[i].emoji);
        EXPECT_FLOAT_EQ(second[i].info, first[i].info);
        EXPECT_NEAR(second[i].tilt, first[i].tilt, 1e-4);
        EXPECT_EQ(second[i].interactable, first[i].interactable);
    }
    EXPECT_EQ(juice->Tweens().size(), 6u);
}

TEST_F(PanelJuiceControllerTest, TheSoundsPlayTogetherAtEachShowing) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{}, {}},
        {{"win"}, {"sound win"}},
        {{"win", "pop"}, {"sound win", "sound pop"}},
    };
    for (const auto& [names, expected] : cases) {
        std::vector<std::shared_ptr<ZestWorks::ZestSoundClip>> clips;
        for (const std::string& n : names) clips.push_back(Sound(n));
        MakePanel(false, clips);
        Frames(2);
        // Cleared right before the showing, so a sound played while building or waiting cannot
        // count as one of the showing's.
        trace.clear();
        Show();
        SCOPED_TRACE(std::to_string(names.size()) + " clips");
        EXPECT_EQ(trace, expected);  // all at the showing, in list order
        // 100 frames are 1.5625 s, past the last entrance and the unlocking of the button.
        Frames(100);
        EXPECT_EQ(trace, expected);  // and nothing more during the entrance
        // Removes this row's panel before MakePanel builds the next one under the same name.
        Scene::Current()->Destroy(panel);
    }
}

}  // namespace
