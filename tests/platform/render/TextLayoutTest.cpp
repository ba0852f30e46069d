/*
 * Checks decoding of UTF-8, line breaking, alignment, replacement glyphs and font loading. LayOut
 * runs TextLayout::Layout and gathers the glyph quads it hands out into an Ink box, so tests
 * compare extents and counts instead of pixels. Tests that need glyphs load the default fonts and
 * skip themselves where these are not installed; decoding needs no font.
 */
#include "platform/render/TextLayout.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"

namespace {

std::shared_ptr<const FontAtlas> DefaultFont() { return FontAtlas::Load({}); }

struct Ink {
    int quads = 0;
    // The box starts inside out so that the first quad sets all four sides. Text without ink
    // leaves it that way, so the sides mean something only when quads is above 0.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

Ink LayOut(const FontAtlas& font, std::string_view text, const TextBlock& block, int* lines = nullptr) {
    Ink ink;
    int n = TextLayout::Layout(font, text, block, [&](const GlyphQuad& q) {
        ++ink.quads;
        ink.minX = std::min(ink.minX, q.x0);
        ink.maxX = std::max(ink.maxX, q.x1);
        ink.minY = std::min(ink.minY, q.y0);
        ink.maxY = std::max(ink.maxY, q.y1);
    });
    if (lines) *lines = n;
    return ink;
}

}  // namespace

TEST(TextLayoutTest, DecodesUtf8AndReplacesMalformedSequences) {
    struct Case {
        const char* bytes;
        char32_t first;
        // This is 1 for malformed input whatever its length: only the first byte is given up, and
        // decoding goes on with the next one.
        size_t consumed;
    } cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\x80", 0xFFFD, 1},              // a lone continuation byte
        {"\xC3", 0xFFFD, 1},              // cut short by the end
        {"\xE2\x82", 0xFFFD, 1},
        {"\xC3\x41", 0xFFFD, 1},          // the next byte is not a continuation
        {"\xC0\xAF", 0xFFFD, 1},          // overlong '/'
        {"\xED\xA0\x80", 0xFFFD, 1},      // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1},  // beyond U+10FFFF
        {"\xFF", 0xFFFD, 1},
    };
    // For C3 A9 the low five bits of the first byte (3) are shifted by six and joined with the low
    // six of the second: 0xC0 + 0x29 = 0xE9. ED A0 80 would give 0xD800 in the same manner and is
    // refused.
    for (const Case& c : cases) {
        size_t pos = 0;
        EXPECT_EQ(TextLayout::DecodeUtf8(c.bytes, pos), c.first) << c.bytes;
        EXPECT_EQ(pos, c.consumed) << c.bytes;
    }
    size_t pos = 0;
    std::string_view s = "\xC3\x41";
    TextLayout::DecodeUtf8(s, pos);
    EXPECT_EQ(TextLayout::DecodeUtf8(s, pos), U'A');  // resynchronises on the next byte
}

TEST(TextLayoutTest, WrapsAtSpacesAndSplitsWordsWiderThanTheLine) {
    auto font = DefaultFont();
    if (!font) GTEST_SKIP() << "DejaVu fonts are not installed (fonts-dejavu-core)";
    const float px = 20;
    float word = TextLayout::Measure(*font, "wordy", px, false).x;
    float twoWords = TextLayout::Measure(*font, "wordy wordy", px, false).x;
    // The space has width, so two words fit in twoWords + 1 but three do not, and word + 1 holds
    // one word only. The line counts below rest on this.
    ASSERT_GT(twoWords, 2 * word);

    struct Case {
        const char* text;
        float width;
        int lines;
    } cases[] = {
        {"wordy wordy wordy", twoWords + 1, 2},
        {"wordy wordy wordy", word + 1, 3},
        {"wordy   wordy", word + 1, 2},            // a run of spaces is one break
        {"wordywordywordy", word + 1, 3},          // no space to break at
        {"wordy\nwordy", 1000, 2},
        {"wordy\n", 1000, 2},                      // a final break starts an empty line
        {"\n\n", 1000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int lines = 0;
        TextBlock block{{0, 0, c.width, 200}, px, TextAlign::TopLeft, true, false};
        LayOut(*font, c.text, block, &lines);
        EXPECT_EQ(lines, c.lines);
        Vector2 size = TextLayout::Measure(*font, c.text, px, false, c.width);
        EXPECT_LE(size.x, c.width);
        float lineHeight = (font->Ascent(false) - font->Descent(false) + font->LineGap(false)) * px;
        // The line gap counts between lines only: three lines are two full line heights plus one
        // ascent-to-descent height. The font's metrics are fractions of the text size, hence the
        // factor px.
        EXPECT_NEAR(size.y, (c.lines - 1) * lineHeight + (font->Ascent(false) - font->Descent(false)) * px, 0.01f);
    }
    // Without wrapping a narrow rect changes nothing.
    int lines = 0;
    LayOut(*font, "wordy wordy wordy", {{0, 0, 10, 200}, px, TextAlign::TopLeft, false, false}, &lines);
    EXPECT_EQ(lines, 1);
}

TEST(TextLayoutTest, AlignsInkInsideTheRect) {
    auto font = DefaultFont();
    if (!font) GTEST_SKIP() << "DejaVu fonts are not installed (fonts-dejavu-core)";
    const ScreenRect r{100, 50, 300, 120};
    const float px = 24, slack = 0.25f * px;  // the distance field's margin around each glyph
    auto ink = [&](TextAlign a) { return LayOut(*font, "Hello", {r, px, a, false, false}); };

    Ink left = ink(TextAlign::Left), right = ink(TextAlign::Right), centre = ink(TextAlign::Center);
    EXPECT_NEAR(left.minX, r.x, slack);
    EXPECT_NEAR(right.maxX, r.x + r.width, slack);
    EXPECT_NEAR((centre.minX + centre.maxX) * 0.5f, r.Center().x, 2);
    EXPECT_NEAR((centre.minY + centre.maxY) * 0.5f, r.Center().y, 0.2f * px);
    Ink top = ink(TextAlign::TopLeft), bottom = ink(TextAlign::BottomRight);
    EXPECT_LE(top.maxY, r.y + r.height + slack);
    // Top means the larger y. The rectangle spans y 50 to 170 and slack is 6, so the ink must end
    // between 146 and 176.
    EXPECT_GT(top.maxY, r.y + r.height - px);
    EXPECT_GE(bottom.minY, r.y - slack);
    // No letter of Hello goes below the baseline, so its ink starts a little above the bottom of
    // the line; up to 12 pixels is accepted.
    EXPECT_LT(bottom.minY, r.y + px * 0.5f);
    EXPECT_EQ(left.quads, 5);
}

TEST(TextLayoutTest, UnknownAndMalformedCharactersDrawAReplacement) {
    auto font = DefaultFont();
    if (!font) GTEST_SKIP() << "DejaVu fonts are not installed (fonts-dejavu-core)";
    TextBlock block{{0, 0, 0, 0}, 16, TextAlign::Center, false, false};
    // The literal is split because B is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(LayOut(*font, "A\xFF" "B", block).quads, 3);
    EXPECT_EQ(LayOut(*font, "A\xF0\x9F\x98\x80" "B", block).quads, 3);  // a codepoint the atlas lacks
    EXPECT_EQ(LayOut(*font, "A B", block).quads, 2);                     // spaces have no ink
    EXPECT_EQ(LayOut(*font, "", block).quads, 0);
}

TEST(TextLayoutTest, MissingFontFilesAreReported) {
    LogCapture log;
    FontFiles files;
    files.regular = "/nonexistent/Regular.ttf";
    EXPECT_EQ(FontAtlas::Load(files), nullptr);
    EXPECT_TRUE(log.Contains("Cannot read font file \"/nonexistent/Regular.ttf\"; text will not be drawn."));

    log.Clear();
    files = {};
    // A missing bold file costs only a warning, unlike the regular one above, whose loss yields no
    // font at all.
    files.bold = "/nonexistent/Bold.ttf";
    auto font = FontAtlas::Load(files);
    if (!font) GTEST_SKIP() << "DejaVu fonts are not installed (fonts-dejavu-core)";
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1);
    EXPECT_EQ(font->Find('W', true).advance, font->Find('W', false).advance);  // bold falls back
    // Shows that the two weights do differ for W, so the equality above comes from the fallback
    // and not from the fonts themselves.
    EXPECT_NE(DefaultFont()->Find('W', true).advance, DefaultFont()->Find('W', false).advance);
}
