#include "TextLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char32_t Replacement = 0xFFFD;

struct LineSpan {
    size_t begin, end, next;
    float width;
    bool newline = false;  // ended by a line break rather than by wrapping or the end
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

size_t SkipSpaces(std::string_view s, size_t pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    return pos;
}

// The line that starts at pos: its bytes [begin, end), where the next one starts, and its
// width without trailing spaces.
LineSpan NextLine(const FontAtlas& font, std::string_view s, size_t pos, float px, bool bold, float wrapWidth) {
    float pen = 0, content = 0;
    const Glyph* prev = nullptr;
    bool haveBreak = false;
    size_t breakEnd = 0, breakNext = 0;
    float breakWidth = 0;
    size_t i = pos;
    while (i < s.size()) {
        size_t at = i;
        char32_t c = TextLayout::DecodeUtf8(s, i);
        if (c == '\n') return {pos, at, i, content, true};
        if (c == '\r') continue;
        const Glyph& g = font.Find(c, bold);
        float adv = g.advance * px + (prev ? font.Kerning(*prev, g, bold) * px : 0);
        if (IsSpace(c)) {
            if (at > pos) {
                haveBreak = true;
                breakEnd = at;
                breakNext = SkipSpaces(s, i);
                breakWidth = content;
            }
        } else if (wrapWidth > 0 && at > pos && pen + adv > wrapWidth + 0.01f) {
            if (haveBreak) return {pos, breakEnd, breakNext, breakWidth, false};
            return {pos, at, at, content, false};  // a word wider than the line
        }
        pen += adv;
        if (!IsSpace(c)) content = pen;
        prev = &g;
    }
    return {pos, s.size(), s.size(), content, false};
}

}  // namespace

namespace TextLayout {

char32_t DecodeUtf8(std::string_view s, size_t& pos) {
    if (pos >= s.size()) return Replacement;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra;
    char32_t cp, min;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
    else { ++pos; return Replacement; }
    if (pos + static_cast<size_t>(extra) >= s.size()) {  // cut short by the end of the text
        ++pos;
        return Replacement;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(pos + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return Replacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return Replacement;
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

Vector2 Measure(const FontAtlas& font, std::string_view s, float px, bool bold, float wrapWidth) {
    if (s.empty() || !(px > 0)) return {};
    float width = 0;
    int lines = 0;
    size_t pos = 0;
    for (;;) {
        LineSpan line = NextLine(font, s, pos, px, bold, wrapWidth);
        width = std::max(width, line.width);
        ++lines;
        pos = line.next;
        if (pos >= s.size()) {
            if (line.newline) ++lines;  // a final line break starts an empty line
            break;
        }
    }
    float lineHeight = (font.Ascent(bold) - font.Descent(bold) + font.LineGap(bold)) * px;
    float height = static_cast<float>(lines - 1) * lineHeight + (font.Ascent(bold) - font.Descent(bold)) * px;
    return {width, height};
}

int Layout(const FontAtlas& font, std::string_view s, const TextBlock& block, GlyphSink sink, void* context) {
    const float px = block.pixelSize;
    const bool bold = block.bold;
    const float wrapWidth = block.wrap ? std::max(block.rect.width, 1.0f) : 0.0f;
    if (!(px > 0) || s.empty()) return 0;

    int lines = 0;
    for (size_t pos = 0;;) {
        LineSpan line = NextLine(font, s, pos, px, bold, wrapWidth);
        pos = line.next;
        ++lines;
        if (pos >= s.size()) {
            if (line.newline) ++lines;
            break;
        }
    }

    const float ascent = font.Ascent(bold) * px;
    const float descent = font.Descent(bold) * px;
    const float lineHeight = ascent - descent + font.LineGap(bold) * px;
    const float blockHeight = static_cast<float>(lines - 1) * lineHeight + (ascent - descent);
    const int h = static_cast<int>(block.align) % 3, v = static_cast<int>(block.align) / 3;
    const ScreenRect& r = block.rect;
    float top = v == 0 ? r.y + r.height : v == 1 ? r.y + r.height * 0.5f + blockHeight * 0.5f : r.y + blockHeight;
    float baseline = std::round(top - ascent);

    size_t pos = 0;
    for (int l = 0; l < lines; ++l, baseline -= lineHeight) {
        LineSpan line = NextLine(font, s, pos, px, bold, wrapWidth);
        pos = line.next;
        float x = h == 0 ? r.x : h == 1 ? r.x + (r.width - line.width) * 0.5f : r.x + r.width - line.width;
        x = std::round(x);
        const float y = std::round(baseline);
        const Glyph* prev = nullptr;
        for (size_t i = line.begin; i < line.end;) {
            char32_t c = DecodeUtf8(s, i);
            if (c == '\r' || c == '\n') continue;
            const Glyph& g = font.Find(c, bold);
            if (prev) x += font.Kerning(*prev, g, bold) * px;
            if (g.HasQuad())
                sink(context, {x + g.x0 * px, y + g.y0 * px, x + g.x1 * px, y + g.y1 * px, g.u0, g.v0, g.u1, g.v1});
            x += g.advance * px;
            prev = &g;
        }
    }
    return lines;
}

}  // namespace TextLayout
