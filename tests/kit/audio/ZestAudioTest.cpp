/*
 * Drives the audio player on a fixed clock and checks which requests play, at what pitch, how long
 * their sources last and how music follows its switch. The fixture keeps settings in memory and
 * records sound and music reports through a trace probe. Start builds the player, AdvanceTo moves
 * the clock, and the static play methods are then judged by those records and by the AudioSource
 * components on the player's object. Settings and fixture data have to be changed before Start if
 * set-up is to see them.
 */
#include <gtest/gtest.h>
#include "tests/support/TraceProbe.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

#include "kit/audio/ZestAudio.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Core.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "tests/platform/core/SetAssetField.h"
#include "tests/support/HeapCount.h"

using namespace ZestWorks;

namespace {
// A clip lasts samples / rate seconds: 0.1 s with the defaults, and 4 s for the 400-sample music
// clips.
std::shared_ptr<AudioClip> MakeClip(const char* name, int samples = 10, int rate = 100) {
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(samples), 0.5f), rate);
}

// Builds the scene with an audio player on a fixed clock. The player's switches come from
// the settings as they are when Start is called.
class ZestAudioTest : public testing::Test {
protected:
    TraceProbe probe;
    // The library and the soundtrack are filled in here, but handed over only in Start, so a test
    // can still change or drop them. The fixed seed makes random choices the same in each run.
    ZestAudioTest() {
        Prefs::SetStore(std::make_unique<MemoryPrefsStore>());
        AudioSystem::SetDevice(nullptr);
        Random::InitState(7);
        probe.onSound = [this](std::string_view n) { sounds.emplace_back(n); };
        probe.onMusic = [this](bool on) { music.push_back(on); };
        library->name = "AudioLibrary";
        soundtrack->name = "MainTheme";
        soundtrack->clip = MakeClip("music_main", 400);
        soundtrack->vol = 0.5f;
    }
    // Takes away this test's store, so that a switch it wrote cannot reach a later test.
    ~ZestAudioTest() override {
        Prefs::SetStore(nullptr);
    }

    // Makes a new loop and a new player on each call. A test that calls it again destroys the
    // earlier player first, as the player is reached through a static instance.
    void Start(double frameTime = 0.05, bool withDefaultSoundtrack = false) {
        loop = std::make_unique<FrameLoop>(scene, std::make_unique<FixedClock>(frameTime));
        GameObject* go = GameObject::Create("ZestAudio");
        go->SetActive(false);  // fields first, as a loaded scene sets them, then set-up
        player = go->AddComponent<ZestAudio>();
        player->defaultSoundtrack = withDefaultSoundtrack ? soundtrack : nullptr;
        SetAssetField(player, "_lib", library);  // authored: set as data sets it
        go->SetActive(true);
    }

    // Runs frames until the game clock reads t.
    void AdvanceTo(double t) {
        while (loop->NextFrame() == 0 || Time::GameTime() < t - 1e-9) loop->RunFrame();
    }
    // Collects the sources on the player's object apart from the one for music. Without a
    // soundtrack that one is null, and nothing is filtered out.
    std::vector<AudioSource*> EffectSources() const {
        std::vector<AudioSource*> all, effects;
        player->GetGameObject()->GetComponents(all);
        for (AudioSource* s : all)
            if (s != player->SoundtrackSource()) effects.push_back(s);
        return effects;
    }
    // Relies on components being listed in the order they were added, so the last source belongs
    // to the latest play. Gives null when no effect is live.
    AudioSource* NewestEffect() const {
        auto e = EffectSources();
        return e.empty() ? nullptr : e.back();
    }
    // A single clip leaves nothing to chance in the choice of clip. Values not set here stay at
    // the description's defaults.
    static std::shared_ptr<ZestSoundClip> Sound(const char* name, float cooldown) {
        auto s = std::make_shared<ZestSoundClip>();
        s->name = name;
        s->clips = {MakeClip(name)};
        s->cooldown = cooldown;
        return s;
    }
    // Four steps across pitches 1.0 to 2.0 make 0.25 a step, and a play within 0.5 s of the last
    // one counts as a repeat.
    static std::shared_ptr<ZestSoundClip> Rising(const char* name, float cooldown) {
        auto s = Sound(name, cooldown);
        s->minPitch = 1.0f;
        s->maxPitch = 2.0f;
        s->incrementalPitchSteps = 4;
        s->incrementalPitchCountdown = 0.5f;
        return s;
    }

    // Declared before the loop, which is built on it, so that the loop is destroyed first.
    Scene scene;
    std::unique_ptr<FrameLoop> loop;
    // Not owned here: it belongs to the scene's object and must not be used once that object is
    // destroyed.
    ZestAudio* player = nullptr;
    std::shared_ptr<AudioLibrary> library = std::make_shared<AudioLibrary>();
    std::shared_ptr<ZestMusicClip> soundtrack = std::make_shared<ZestMusicClip>();
    // Names in the order the probe reported them. Tests compare the size before and after a
    // request to see whether it played.
    std::vector<std::string> sounds;
    std::vector<bool> music;
};
}  // namespace

TEST_F(ZestAudioTest, SetUpPublishesTheLibraryAndReadsTheSwitches) {
    Prefs::SetInt("sound", 0);
    Start();
    EXPECT_EQ(ZestAudio::Instance(), player);
    EXPECT_EQ(ZestAudio::lib, library);
    EXPECT_FALSE(ZestAudio::isSfxActive);
    // The music setting was not written in this test, so this shows that an unset switch counts as
    // on.
    EXPECT_TRUE(ZestAudio::isMusicActive);
    Prefs::SetInt("sound", 1);
    EXPECT_FALSE(ZestAudio::isSfxActive);  // only the toggle re-reads it
    player->OnSoundToggled();
    EXPECT_TRUE(ZestAudio::isSfxActive);
}

TEST_F(ZestAudioTest, SoundOffCreatesAndRecordsNothing) {
    Prefs::SetInt("sound", 0);
    Start();
    // A sound with both a cooldown and a climb would leave traces in both records if it were let
    // through.
    auto s = Rising("hit", 0.25f);
    AdvanceTo(3.0);
    ZestAudio::Play(s);
    ZestAudio::PlayClip(MakeClip("raw"), 1, 1);
    EXPECT_TRUE(EffectSources().empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(ZestAudio::LastPermittedPlay(*s));
    EXPECT_EQ(s->PlayCount(), 0);
    // This is the telling check for the climb: a permitted play at 3 s would have set the time to
    // 3, while the count stays 0 for a first play that late.
    EXPECT_EQ(s->LastPlaytime(), 0);
}

TEST_F(ZestAudioTest, DefaultCooldownLetsOnePlayThroughPerFrame) {
    Start();
    auto s = std::make_shared<ZestSoundClip>();
    s->name = "buttonPress";
    s->clips = {MakeClip("click")};
    // The checks below rest on this value. Two requests in one frame are 0 s apart, less than
    // 0.01, so the second is refused. The next frame comes 0.05 s later, so its request passes.
    ASSERT_FLOAT_EQ(s->cooldown, 0.01f);
    AdvanceTo(1.0);
    ZestAudio::Play(s);
    ZestAudio::Play(s);
    EXPECT_EQ(EffectSources().size(), 1u);
    AdvanceTo(1.05);
    ZestAudio::Play(s);
    EXPECT_EQ(sounds, (std::vector<std::string>{"buttonPress", "buttonPress"}));
}

TEST_F(ZestAudioTest, CooldownRefusalsNeverMoveTheRecordedTime) {
    Start();
    auto s = Sound("rotate", 0.25f);
    struct Request {
        double at;
        bool plays;
        double recorded;
    };
    // With a cooldown of 0.25 s, 5.10 is too early, 5.25 is exactly late enough, and 5.40 is only
    // 0.15 s after 5.25. If the refusal at 5.10 moved the recorded time, the request at 5.25 would
    // be only 0.15 s later and would be refused too.
    for (Request r : {Request{5.00, true, 5.00}, {5.10, false, 5.00}, {5.25, true, 5.25}, {5.40, false, 5.25}}) {
        AdvanceTo(r.at);
        const size_t before = sounds.size();
        ZestAudio::Play(s);
        EXPECT_EQ(sounds.size() - before, r.plays ? 1u : 0u) << "at " << r.at;
        ASSERT_TRUE(ZestAudio::LastPermittedPlay(*s));
        EXPECT_NEAR(*ZestAudio::LastPermittedPlay(*s), r.recorded, 1e-9) << "at " << r.at;
    }
}

TEST_F(ZestAudioTest, ExactlyOneCooldownLaterPlaysAtAnyFrameRate) {
    Start(1.0 / 60.0);
    auto s = Sound("rotate", 0.25f);
    // 15 frames are 0.25 s. From frame 8 on, single-precision clock readings put frame 23
    // a hair under 0.25 s after it.
    int plays = 0;
    // Requests come on every frame from 8 to 68, which is 8 + 4 x 15. A single refusal on an exact
    // multiple would move the plays to 24, 39, 54 and 69, and leave only four in range.
    for (int frame = 0; frame <= 68; ++frame) {
        loop->RunFrame();
        if (frame < 8) continue;
        const size_t before = sounds.size();
        ZestAudio::Play(s);
        plays += static_cast<int>(sounds.size() - before);
    }
    EXPECT_EQ(plays, 5);  // frames 8, 23, 38, 53, 68
}

TEST_F(ZestAudioTest, NoCooldownPlaysEveryRequestAndRecordsNothing) {
    Start();
    // Zero and negative both mean no cooldown, so requests in the same frame all play and no time
    // is kept for them.
    for (float cooldown : {0.0f, -1.0f}) {
        auto s = Sound("plug", cooldown);
        AdvanceTo(2.0);
        for (int i = 0; i < 3; ++i) ZestAudio::Play(s);
        EXPECT_FALSE(ZestAudio::LastPermittedPlay(*s)) << cooldown;
    }
    // Two rounds of three. The clock already reads 2.0 in the second round, so no frame runs in
    // between and the first three sources are still live.
    EXPECT_EQ(EffectSources().size(), 6u);
}

TEST_F(ZestAudioTest, QuickRepeatsClimbOneStepEachAndAPauseStartsOver) {
    Start();
    auto s = Rising("coinGain", 0.0f);
    struct Step {
        double at;
        float pitch;
    };
    // Plays 0.3 s apart fall within the 0.5 s countdown, so the step goes 0, 1, 2, 3, 4 and the
    // pitch is 1 + step x 0.25. The play at 11.5 stays at the top pitch of 2.0. The one at 12.1
    // comes 0.6 s later, past the countdown, and starts again at 1.0.
    for (Step st : {Step{10.0, 1.0f}, {10.3, 1.25f}, {10.6, 1.5f}, {10.9, 1.75f}, {11.2, 2.0f}, {11.5, 2.0f},
                    {12.1, 1.0f}}) {
        AdvanceTo(st.at);
        ZestAudio::Play(s);
        ASSERT_NE(NewestEffect(), nullptr);
        EXPECT_FLOAT_EQ(NewestEffect()->pitch, st.pitch) << "at " << st.at;
        EXPECT_NEAR(s->LastPlaytime(), st.at, 1e-9);
    }
}

TEST_F(ZestAudioTest, ARefusedRequestDoesNotClimb) {
    Start();
    auto s = Rising("hit", 0.2f);
    AdvanceTo(20.0);
    ZestAudio::Play(s);
    EXPECT_FLOAT_EQ(NewestEffect()->pitch, 1.0f);
    // Only 0.1 s into a cooldown of 0.2 s, so this request is refused and must leave the count and
    // the time of the last play alone.
    AdvanceTo(20.1);
    ZestAudio::Play(s);
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(s->PlayCount(), 0);
    EXPECT_NEAR(s->LastPlaytime(), 20.0, 1e-9);
    // 0.3 s after the play at 20.0 is past the cooldown but within the countdown, so this is the
    // first repeat and gets 1.25. Had the refused request counted as a step, the pitch would be
    // 1.5.
    AdvanceTo(20.3);
    ZestAudio::Play(s);
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_FLOAT_EQ(NewestEffect()->pitch, 1.25f);
}

TEST_F(ZestAudioTest, OneStepIsTheSameRandomPitchAsNone) {
    Start();
    std::vector<float> pitches[2];
    // The step count also serves as the index into pitches and as an offset that gives the second
    // round a later time.
    for (int steps : {0, 1}) {
        auto s = Rising("rotate", 0.0f);
        s->incrementalPitchSteps = steps;
        // Both rounds start from the same random state, so equal pitches show that they draw
        // random numbers in the same way.
        Random::InitState(99);
        AdvanceTo(30.0 + steps);
        for (int i = 0; i < 8; ++i) {
            ZestAudio::Play(s);
            pitches[steps].push_back(NewestEffect()->pitch);
        }
        // A random pitch does not use the climb, so its count and time stay at their starting
        // values even after eight plays.
        EXPECT_EQ(s->PlayCount(), 0);
        EXPECT_EQ(s->LastPlaytime(), 0);
    }
    EXPECT_EQ(pitches[0], pitches[1]);
    for (float p : pitches[0]) {
        EXPECT_GE(p, 1.0f);
        EXPECT_LE(p, 2.0f);
    }
    // Guards against a constant pitch, which would pass both the comparison and the range checks.
    EXPECT_NE(pitches[0].front(), pitches[0].back());
}

TEST_F(ZestAudioTest, AVeryFirstPlaySoonAfterTheStartCountsAsARepeat) {
    Start();
    auto s = Rising("pop", 0.0f);
    // The time of the last play starts at 0, and 0.2 s lies within the 0.5 s countdown from there.
    // The first play is therefore taken for a repeat: count 1, pitch 1.25.
    AdvanceTo(0.2);
    ZestAudio::Play(s);
    EXPECT_FLOAT_EQ(NewestEffect()->pitch, 1.25f);
    EXPECT_EQ(s->PlayCount(), 1);
}

TEST_F(ZestAudioTest, AnEffectSourceLivesForTheClipPlusOneFrameInRealTimeAtAnyPitch) {
    Start(0.02);
    AdvanceTo(0.2);
    struct Case {
        float pitch;
        float timeScale;  // the game never changes it; the wait must not follow it either
    };
    // Pitch 2 would use up the samples in 0.6 s and pitch 0.5 in 2.4 s, yet the source is expected
    // to last equally long in each case.
    for (Case c : {Case{1.0f, 1.0f}, {0.5f, 1.0f}, {2.0f, 1.0f}, {1.0f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
        Time::SetTimeScale(c.timeScale);
        loop->RunFrame();
        ZestAudio::PlayClip(MakeClip("long", 120), 0.8f, c.pitch);  // 1.2 s
        ASSERT_EQ(EffectSources().size(), 1u);
        EXPECT_FLOAT_EQ(NewestEffect()->pitch, c.pitch);
        EXPECT_FLOAT_EQ(NewestEffect()->volume, 0.8f);
        // Measured in real time, because at time scale 0.5 the game clock would cover only half of
        // the 1.2 s. At 0.02 s a frame the wait is 60 frames.
        const double started = Time::RealTime();
        while (Time::RealTime() < started + 1.2 - 1e-9) loop->RunFrame();
        EXPECT_EQ(EffectSources().size(), 1u);  // 1.20 s
        loop->RunFrame();
        EXPECT_TRUE(EffectSources().empty());  // 1.22 s
        EXPECT_EQ(AudioSystem::Device().LiveVoiceCount(), 0);
    }
    // The time scale is static, so it has to be put back for the tests that follow.
    Time::SetTimeScale(1);
    // PlayClip is given no description, so the clip's own name is what gets reported, once for
    // each case.
    EXPECT_EQ(sounds, std::vector<std::string>(4, "long"));
}

TEST_F(ZestAudioTest, EffectsOverlapWithoutLimitAndDieWithThePlayer) {
    Start();
    auto s = Sound("hit", 0.0f);
    // No cooldown applies, so all twenty requests pass within one frame, and each gets its own
    // source and voice.
    for (int i = 0; i < 20; ++i) ZestAudio::Play(s);
    EXPECT_EQ(EffectSources().size(), 20u);
    EXPECT_EQ(AudioSystem::Device().LiveVoiceCount(), 20);
    scene.Destroy(player->GetGameObject());
    // The voices have to stop within the Destroy call itself, as no frame has run since.
    EXPECT_EQ(AudioSystem::Device().LiveVoiceCount(), 0);
    loop->RunFrame();
    loop->RunFrame();
    EXPECT_EQ(ZestAudio::Instance(), nullptr);
}

TEST_F(ZestAudioTest, MusicAtSetUpFollowsTheSwitchAndTheDefaultSoundtrack) {
    struct Case {
        bool musicOn;
        bool withDefault;
        bool sourceMade;
    };
    // Set-up makes a source only when the switch is on and there is a default soundtrack. Either
    // one missing leaves the source null and reports no music.
    for (Case c : {Case{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.musicOn << ", default " << c.withDefault);
        Prefs::SetInt("music", c.musicOn ? 1 : 0);
        music.clear();
        Start(0.05, c.withDefault);
        EXPECT_EQ(ZestAudio::isMusicActive, c.musicOn);
        AudioSource* source = player->SoundtrackSource();
        ASSERT_EQ(source != nullptr, c.sourceMade);
        EXPECT_EQ(music, c.sourceMade ? std::vector<bool>{true} : std::vector<bool>{});
        if (source) {
            EXPECT_TRUE(source->IsPlaying());
            EXPECT_EQ(source->clip, soundtrack->clip.Get());
            EXPECT_TRUE(source->loop);
            EXPECT_FLOAT_EQ(source->volume, 0.5f);
            EXPECT_FLOAT_EQ(source->pitch, 1.0f);
        }
        // The old player has to be gone before the next case sets up its own, or two would be
        // alive at once.
        scene.Destroy(player->GetGameObject());
        loop->RunFrame();
    }
}

TEST_F(ZestAudioTest, MusicTurnedOnLaterStartsTheDefaultSoundtrack) {
    Prefs::SetInt("music", 0);
    Start(0.05, true);
    // With the switch off, set-up does not even create the source, so the toggle below has to
    // start the soundtrack from scratch.
    ASSERT_EQ(player->SoundtrackSource(), nullptr);
    Prefs::SetInt("music", 1);
    player->OnMusicToggled();
    ASSERT_NE(player->SoundtrackSource(), nullptr);
    EXPECT_TRUE(player->SoundtrackSource()->IsPlaying());
    EXPECT_EQ(music, std::vector<bool>{true});
}

TEST_F(ZestAudioTest, MusicOffThenOnRestartsTheSameSourceWithItsClip) {
    Start(0.05, true);
    AudioSource* source = player->SoundtrackSource();
    ASSERT_NE(source, nullptr);
    AdvanceTo(1.0);
    Prefs::SetInt("music", 0);
    player->OnMusicToggled();
    EXPECT_FALSE(source->IsPlaying());
    // Turning music off stops the source but keeps it and its clip, and that is what the restart
    // below uses.
    EXPECT_EQ(source->clip, soundtrack->clip.Get());
    // Were the soundtrack started anew, it would take this other clip.
    auto other = std::make_shared<ZestMusicClip>();
    other->clip = MakeClip("music_other", 400);
    player->defaultSoundtrack = other;
    Prefs::SetInt("music", 1);
    player->OnMusicToggled();
    EXPECT_EQ(player->SoundtrackSource(), source);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip, soundtrack->clip.Get());
    EXPECT_EQ(music, (std::vector<bool>{true, false, true}));
    std::vector<AudioSource*> all;
    player->GetGameObject()->GetComponents(all);
    // The one source is the soundtrack's, so the restart added no second source beside it.
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(ZestAudioTest, PlaySoundtrackIgnoresTheSwitchAndReusesItsSource) {
    Prefs::SetInt("music", 0);
    Start();
    // The switch governs set-up and the toggle. A direct call plays even with music off, and
    // creates the source if there is none.
    ZestAudio::PlaySoundtrack(soundtrack);
    AudioSource* source = player->SoundtrackSource();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    auto other = std::make_shared<ZestMusicClip>();
    other->clip = MakeClip("music_other", 400);
    other->pitch = 1.1f;
    ZestAudio::PlaySoundtrack(other);
    // The second soundtrack takes over the source of the first, with its own clip and pitch, so
    // two pieces of music never overlap here.
    EXPECT_EQ(player->SoundtrackSource(), source);
    EXPECT_EQ(source->clip, other->clip.Get());
    EXPECT_FLOAT_EQ(source->pitch, 1.1f);
}

TEST_F(ZestAudioTest, MissingDataIsReportedAndPlaysNothing) {
    LogCapture log;
    // Has to come before Start, while there is no player to take the request.
    ZestAudio::Play(Sound("early", 0.0f));  // before any player is set up
    EXPECT_TRUE(log.Contains("ZestAudio.Play: the audio player is not set up."));
    library.reset();
    Start();
    EXPECT_TRUE(log.Contains("ZestAudio has no audio library."));
    // Even without a library asset the static pointer is set, so callers can read an entry such as
    // hit and get an unset one.
    ASSERT_NE(ZestAudio::lib, nullptr);
    ZestAudio::Play(ZestAudio::lib->hit);  // a library entry left unset
    EXPECT_TRUE(log.Contains("ZestAudio.Play: no sound description."));
    auto empty = Sound("silent", 0.0f);
    empty->clips.clear();
    ZestAudio::Play(empty);
    EXPECT_TRUE(log.Contains("ZestAudio.Play: sound description \"silent\" has no clips."));
    auto unnamed = Sound("unregistered", 0.0f);
    // A reference that holds only a name. The description does have a clip entry, so this gets
    // past the check for no clips and fails at the lookup.
    unnamed->clips = {AudioClipRef("no_such_clip")};
    ZestAudio::Play(unnamed);
    EXPECT_TRUE(log.Contains("Audio clip \"no_such_clip\" is not registered."));
    EXPECT_TRUE(EffectSources().empty());
    EXPECT_TRUE(sounds.empty());
}

// From the player's set-up on, effects up to the number it keeps room for, all at once, take
// no heap: not their sources, their places on the player's object and in the scene, their
// voices, nor their play sequences; nor does the end of each, when its source goes.
TEST_F(ZestAudioTest, EffectsInPlayTakeNoHeapOnceThePlayerIsSetUp) {
    if (!HeapCount::Counting()) GTEST_SKIP() << "the heap is not counted under the address sanitizer";
    std::vector<std::shared_ptr<ZestSoundClip>> effects;
    // Each effect has its own description, and a cooldown of 0 keeps the player from recording a
    // play time, which could take heap.
    for (int i = 0; i < ZestAudio::kReservedEffects; ++i) effects.push_back(Sound("effect", 0));  // no cooldown entry
    Start(0.05, true);
    AdvanceTo(0.5);
    // The fixture's callback appends a string to a vector, and that could allocate and be counted
    // against the player.
    probe.onSound = nullptr;
    long mark = HeapCount::Allocations();
    for (const auto& effect : effects) ZestAudio::Play(effect);
    // Read before EffectSources is called, because that helper builds vectors of its own. The same
    // order is kept for ended below.
    const long started = HeapCount::Allocations() - mark;
    EXPECT_EQ(EffectSources().size(), effects.size());
    mark = HeapCount::Allocations();
    AdvanceTo(1.0);  // each clip is 0.1 s long
    const long ended = HeapCount::Allocations() - mark;
    EXPECT_TRUE(EffectSources().empty());
    EXPECT_EQ(started, 0);
    EXPECT_EQ(ended, 0);
}
