/*
 * Checks the game's sound descriptions against the clips that the game registers. Clips are
 * registered once for the whole suite, while the resource root is switched to its default for each
 * test and put back afterwards. The test gathers the library's effects and others loaded by path
 * into one list, holds them all to the same range rules, and then looks at the soundtrack. A log
 * capture spans the loading and the lookups, so an error or warning from either also fails it.
 */
#include <gtest/gtest.h>
#include "tests/support/LogCapture.h"

#include <string>

#include "app/lib/GameAudio.h"
#include "kit/audio/AudioLibrary.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClips.h"
#include "platform/core/Core.h"

using namespace ZestWorks;

namespace {
// The shipped sound descriptions, read from the repository's assets with the game's clips.
class AudioDataTest : public testing::Test {
protected:
    static void SetUpTestSuite() { GameAudio::RegisterGameSounds(); }
    static void TearDownTestSuite() { AudioClips::Clear(); }
    // The old root has to be read before it is replaced, since the destructor restores it for
    // tests that run later in the same process.
    AudioDataTest() {
        _previousRoot = Resources::Root();
        Resources::SetRoot(Resources::DefaultRoot());
    }
    ~AudioDataTest() override { Resources::SetRoot(_previousRoot); }

    std::filesystem::path _previousRoot;
    Scene scene;
};
}  // namespace

TEST_F(AudioDataTest, EveryDescriptionNamesRegisteredClipsWithSensibleRanges) {
    LogCapture log;
    auto lib = Resources::LoadAsset<AudioLibrary>("Audio/AudioLibrary");
    ASSERT_NE(lib, nullptr);
    std::vector<std::shared_ptr<ZestSoundClip>> all = {lib->buttonPress, lib->hit,  lib->rotate,
                                                       lib->turnBack,    lib->plug, lib->destroy};
    const char* libraryNames[] = {"buttonPress", "hit", "rotate", "turnBack", "plug", "destroy"};
    // Entries are matched with libraryNames by index, so the two lists must keep the same order.
    for (size_t i = 0; i < all.size(); ++i) {
        ASSERT_NE(all[i], nullptr) << libraryNames[i];
        EXPECT_EQ(all[i]->name, libraryNames[i]);  // the name the trace shows
    }
    // Played by the currency manager and the result panels.
    for (const char* name : {"win", "fail", "pop", "coinGain", "coinSpend", "notEnough"}) {
        auto s = Resources::LoadAsset<ZestSoundClip>(std::string("Audio/Sounds/") + name);
        ASSERT_NE(s, nullptr) << name;
        all.push_back(s);
    }
    for (const auto& s : all) {
        SCOPED_TRACE(s->name);
        ASSERT_FALSE(s->clips.empty());
        for (const AudioClipRef& c : s->clips) EXPECT_NE(c.Get(), nullptr) << c.name;
        EXPECT_GT(s->minVolume, 0.0f);
        EXPECT_LE(s->minVolume, s->maxVolume);
        EXPECT_LE(s->maxVolume, 1.0f);
        EXPECT_GE(s->minPitch, 1.0f);
        EXPECT_LE(s->minPitch, s->maxPitch);
        EXPECT_GT(s->cooldown, 0.0f);
        // Pitch climbs only from two steps up. A climb needs a time span in which a repeat counts,
        // and a pitch range wider than zero, or every step would sound alike.
        if (s->incrementalPitchSteps >= 2) {
            EXPECT_GT(s->incrementalPitchCountdown, 0.0f);
            EXPECT_GT(s->maxPitch, s->minPitch);
        }
    }
    ASSERT_EQ(lib->soundtracks.size(), 1u);
    // This compares pointers: loading by path has to give the very object the library refers to,
    // not an equal copy.
    EXPECT_EQ(Resources::LoadAsset<ZestMusicClip>("Audio/Music/MainTheme"), lib->soundtracks[0]);
    const ZestMusicClip& music = *lib->soundtracks[0];
    ASSERT_NE(music.clip.Get(), nullptr);
    EXPECT_EQ(music.clip.Get()->Name(), "music_main");
    EXPECT_FLOAT_EQ(music.vol, 0.5f);
    EXPECT_FLOAT_EQ(music.pitch, 1.0f);
    EXPECT_EQ(log.Count(LogSeverity::Error), 0);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 0);
}
