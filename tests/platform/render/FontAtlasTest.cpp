/*
 * Checks that a FontAtlas saved to a file and loaded again equals one baked from the fonts, and
 * that a bad file leads back to baking. Each test first bakes an atlas from the default fonts as
 * its reference and is skipped if that gives null, as on a machine without them. Save writes the
 * file, Load reads it through FontFiles::baked, and ExpectSameAtlas compares the two results.
 */
#include "platform/render/FontAtlas.h"
#include "tests/platform/prefs/TempFolder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"

namespace {
// Text a saved atlas must read exactly as the baked one: kerned pairs, Latin-1, symbols, and
// a character the atlas lacks.
constexpr char32_t kSample[] = {'A', 'V', 'T', 'o', 'W', 'a', 'y', '.', ' ', 0xE9, 0x2605, 0x2699, 0x1F600};

// Exact equality also for the measures: saving must keep the values as they are, so no tolerance
// is allowed.
void ExpectSameGlyph(const Glyph& x, const Glyph& y) {
    EXPECT_EQ(x.fontIndex, y.fontIndex);
    EXPECT_EQ(x.advance, y.advance);
    EXPECT_EQ(x.x0, y.x0);
    EXPECT_EQ(x.y1, y.y1);
    EXPECT_EQ(x.u0, y.u0);
    EXPECT_EQ(x.v1, y.v1);
}

void ExpectSameAtlas(const FontAtlas& saved, const FontAtlas& baked) {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(saved.Width(), baked.Width());
    ASSERT_EQ(saved.Height(), baked.Height());
    // Compared inside EXPECT_TRUE so that a failure does not print the pixels of both images.
    EXPECT_TRUE(saved.Pixels() == baked.Pixels());
    for (bool bold : {false, true}) {
        EXPECT_EQ(saved.Ascent(bold), baked.Ascent(bold));
        EXPECT_EQ(saved.Descent(bold), baked.Descent(bold));
        EXPECT_EQ(saved.LineGap(bold), baked.LineGap(bold));
        for (char32_t l : kSample) {
            ExpectSameGlyph(saved.Find(l, bold), baked.Find(l, bold));
            // Kerning depends on the order of a pair, so all 13 x 13 = 169 ordered pairs are
            // compared for each weight.
            for (char32_t r : kSample)
                EXPECT_EQ(saved.Kerning(saved.Find(l, bold), saved.Find(r, bold), bold),
                          baked.Kerning(baked.Find(l, bold), baked.Find(r, bold), bold))
                    << uint32_t(l) << " " << uint32_t(r);
        }
    }
}
}  // namespace

TEST(FontAtlasTest, SavedAtlasReadsBackAsBaked) {
    auto baked = FontAtlas::Load({});
    if (!baked) GTEST_SKIP() << "DejaVu fonts are not installed (fonts-dejavu-core)";
    // Kerning that matters, so that the comparison below is not of zeros.
    ASSERT_NE(baked->Kerning(baked->Find('A', false), baked->Find('V', false), false), 0.0f);
    TempFolder dir("font-atlas");
    ASSERT_TRUE(baked->Save((dir / "atlas.bin").string()));
    FontFiles files;
    files.regular = "/nonexistent/Regular.ttf";  // proves the fonts are not read
    files.baked = (dir / "atlas.bin").string();
    LogCapture log;
    auto saved = FontAtlas::Load(files);
    ASSERT_NE(saved, nullptr);
    // A silent load matters as much as the result: a warning would mean that the file was refused.
    EXPECT_EQ(log.Count(LogSeverity::Warning) + log.Count(LogSeverity::Error), 0);
    ExpectSameAtlas(*saved, *baked);
}

TEST(FontAtlasTest, MissingOrDamagedSavedAtlasIsBakedInstead) {
    auto baked = FontAtlas::Load({});
    if (!baked) GTEST_SKIP() << "DejaVu fonts are not installed (fonts-dejavu-core)";
    TempFolder dir("font-atlas-bad");
    const std::string good = (dir / "good.bin").string();
    ASSERT_TRUE(baked->Save(good));
    const auto size = std::filesystem::file_size(good);
    struct Case {
        const char* name;
        // 0 means that the file is not created at all, which is the missing case.
        std::uintmax_t keep;  // bytes of the good file kept
        // Overwrites the first byte and leaves the length right, so the size alone cannot give the
        // damage away.
        bool flipTag;
    };
    // The lengths cover both directions: half the file, 20 bytes, and one byte too many, which
    // resize_file adds as a zero.
    for (Case c : {Case{"missing.bin", 0, false}, Case{"tag.bin", size, true}, Case{"cut.bin", size / 2, false},
                   Case{"header.bin", 20, false}, Case{"longer.bin", size + 1, false}}) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        if (c.keep > 0) {
            std::filesystem::copy_file(good, path);
            std::filesystem::resize_file(path, c.keep);
            if (c.flipTag) {
                // Opened for reading and writing because output alone would empty the file; the
                // position starts at 0, so put replaces the first byte.
                std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
                f.put('X');
            }
        }
        FontFiles files;
        files.baked = path;
        LogCapture log;
        auto font = FontAtlas::Load(files);
        // The default font files are still in place here, so refusing the saved atlas must not
        // leave the caller without one.
        ASSERT_NE(font, nullptr);
        // A missing file is reported like a damaged one: naming a saved atlas means that it is
        // expected.
        EXPECT_EQ(log.Count(LogSeverity::Warning), 1);
        ExpectSameAtlas(*font, *baked);
    }
}

TEST(FontAtlasTest, UnwritableSaveIsReported) {
    auto baked = FontAtlas::Load({});
    if (!baked) GTEST_SKIP() << "DejaVu fonts are not installed (fonts-dejavu-core)";
    LogCapture log;
    // The folder does not exist, so Save must return false and log one error rather than create
    // it.
    EXPECT_FALSE(baked->Save("/nonexistent/folder/atlas.bin"));
    EXPECT_EQ(log.Count(LogSeverity::Error), 1);
}
