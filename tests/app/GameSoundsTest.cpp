/*
 * Checks the synthesised sounds as plain sample data: their names, loudness, ends, loop seam and
 * repeatability. The fixture makes the bank once for the whole suite, and its tests share it
 * through a static pointer and only read it. Two tests also build a second bank, made or
 * described, and compare it with the shared one sample by sample. The last test stands outside the
 * fixture and plays described sounds on the silent device, so it never needs the made bank.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/lib/GameSounds.h"
#include "platform/audio/SilentAudioDevice.h"

namespace {
class GameSoundsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { bank = new GameSoundBank(GameSounds::SynthesizeAll()); }
    static void TearDownTestSuite() {
        delete bank;
        // Reset so that no dangling pointer remains between rounds when the suite is repeated in
        // one process.
        bank = nullptr;
    }
    static GameSoundBank* bank;

    // Root of the mean square, summed in double because a long track adds up too many small
    // squares for a float. Samples 0.3 and -0.4 give sqrt(0.25 / 2), about 0.35. An empty span
    // gives 0 instead of dividing by zero.
    static float Rms(std::span<const float> s) {
        double sum = 0;
        for (float x : s) sum += static_cast<double>(x) * x;
        return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    }
};
GameSoundBank* GameSoundsTest::bank = nullptr;
}  // namespace

// The bank may hold more sounds than these. Each clip's own name must also equal its key in the
// bank.
TEST_F(GameSoundsTest, HasEveryNamedSound) {
    for (const char* name : {"buttonPress_1", "buttonPress_2", "hit_1", "hit_2", "rotate_1", "turnBack_1", "plug_1",
                             "destroy_1", "win_1", "fail_1", "pop_1", "coinGain_1", "coinSpend_1", "notEnough_1",
                             "music_main"}) {
        auto it = bank->find(name);
        ASSERT_NE(it, bank->end()) << name;
        ASSERT_NE(it->second, nullptr) << name;
        EXPECT_EQ(it->second->Name(), name);
    }
}

TEST_F(GameSoundsTest, EffectsAreShortSoftAndStartAndEndAtRest) {
    for (const auto& [name, clip] : *bank) {
        if (name == "music_main") continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(clip->SampleRate(), GameSounds::EffectSampleRate);
        EXPECT_GT(clip->Length(), 0.03f);
        EXPECT_LT(clip->Length(), 2.0f);
        auto s = clip->Samples();
        // Comes before the peak because std::max(p, NaN) keeps p, so a NaN would slip through the
        // limits below.
        for (float x : s) ASSERT_TRUE(std::isfinite(x));
        const float peak = [&] {
            float p = 0;
            for (float x : s) p = std::max(p, std::fabs(x));
            return p;
        }();
        EXPECT_LE(peak, 0.75f);  // headroom for several at once
        EXPECT_GT(peak, 0.3f);
        // A sound that starts or stops away from zero is heard as a click.
        EXPECT_LT(std::fabs(s.front()), 1e-3f);
        EXPECT_LT(std::fabs(s.back()), 1e-3f);
    }
}

TEST_F(GameSoundsTest, SoundtrackLoopsSeamlessly) {
    const auto& music = bank->at("music_main");
    EXPECT_EQ(music->SampleRate(), GameSounds::MusicSampleRate);
    EXPECT_GE(music->Length(), 30.0f);
    auto s = music->Samples();
    float peak = 0, largestStep = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        ASSERT_TRUE(std::isfinite(s[i]));
        peak = std::max(peak, std::fabs(s[i]));
        if (i > 0) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);
    // The jump from the last sample back to the first is like any other step...
    const float seam = std::fabs(s.front() - s.back());
    // The largest step among the first 200 and the last 200 samples, the local measure for the
    // seam.
    float nearSeam = 0;
    for (size_t i = 1; i < 200; ++i) nearSeam = std::max({nearSeam, std::fabs(s[i] - s[i - 1]), std::fabs(s[s.size() - i] - s[s.size() - i - 1])});
    // The seam may be half as large again as its neighbours: with a nearby step of 0.01 the limit
    // is 0.0151. The small constant leaves some room where the music is almost still.
    EXPECT_LE(seam, nearSeam * 1.5f + 1e-4f);
    EXPECT_LE(seam, largestStep);
    // ...and the music neither fades out nor in around it.
    const size_t half = static_cast<size_t>(music->SampleRate() / 2);
    const float endRms = Rms(s.subspan(s.size() - half)), startRms = Rms(s.first(half));
    const float allRms = Rms(s);
    EXPECT_GT(endRms, 0.3f * allRms);
    EXPECT_GT(startRms, 0.3f * allRms);
}

TEST_F(GameSoundsTest, SameSamplesEveryTime) {
    const GameSoundBank again = GameSounds::SynthesizeAll();
    ASSERT_EQ(again.size(), bank->size());
    for (const auto& [name, clip] : *bank) {
        const auto& other = again.at(name);
        // Stops on unequal lengths, since std::equal below reads as many samples from the second
        // clip as the first one has.
        ASSERT_EQ(other->SampleCount(), clip->SampleCount()) << name;
        EXPECT_TRUE(std::equal(clip->Samples().begin(), clip->Samples().end(), other->Samples().begin())) << name;
    }
}

// The registered sounds are described ones: their lengths time every play (and every trace
// of a silent run), so they must be those of the sounds made.
TEST_F(GameSoundsTest, DescribedSoundsAreTheMadeOnesMadeLater) {
    const GameSoundBank described = GameSounds::DescribeAll();
    ASSERT_EQ(described.size(), bank->size());
    for (const auto& [name, clip] : *bank) {
        SCOPED_TRACE(name);
        const auto& d = described.at(name);
        ASSERT_NE(d, nullptr);
        // Has to be checked before Samples() is called below, which makes the samples of a
        // described sound.
        EXPECT_FALSE(d->HasSamples());
        EXPECT_EQ(d->SampleCount(), clip->SampleCount());
        EXPECT_EQ(d->SampleRate(), clip->SampleRate());
        EXPECT_EQ(d->Length(), clip->Length());
        auto s = d->Samples();
        ASSERT_EQ(s.size(), clip->Samples().size());
        EXPECT_TRUE(std::equal(s.begin(), s.end(), clip->Samples().begin()));
    }
}

TEST_F(GameSoundsTest, VariantsDiffer) {
    for (auto [a, b] : {std::pair{"buttonPress_1", "buttonPress_2"}, std::pair{"hit_1", "hit_2"}, std::pair{"pop_1", "pop_2"}}) {
        auto x = bank->at(a)->Samples(), y = bank->at(b)->Samples();
        // Compares only the common length, so two variants that differ just in duration still
        // fail.
        const size_t n = std::min(x.size(), y.size());
        EXPECT_FALSE(std::equal(x.begin(), x.begin() + static_cast<long>(n), y.begin())) << a << " vs " << b;
    }
}

// A silent run plays the registered sounds by their lengths alone and never makes them.
TEST(GameSoundsSilent, TheSilentDevicePlaysDescribedSoundsWithoutMakingThem) {
    SilentAudioDevice device;
    const GameSoundBank described = GameSounds::DescribeAll();
    for (const char* name : {"hit_1", "music_main"}) {
        SCOPED_TRACE(name);
        const auto& clip = described.at(name);
        VoiceId voice = device.CreateVoice();
        device.SetClip(voice, clip);
        device.Prepare(clip);
        device.Play(voice);
        EXPECT_TRUE(device.IsPlaying(voice));
        // The two advances add up to 1.01 of the length, one stopping just before the end and one
        // just past it: for a 2 s clip, 1.98 s and then 0.04 s.
        device.Advance(clip->Length() * 0.99);
        EXPECT_TRUE(device.IsPlaying(voice));
        device.Advance(clip->Length() * 0.02);
        EXPECT_FALSE(device.IsPlaying(voice));
        EXPECT_FALSE(clip->HasSamples());
    }
}
