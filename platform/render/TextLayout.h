#pragma once
// Lays text out with a FontAtlas: UTF-8 decoding, line breaks at newlines and, when
// wrapping, at spaces (a word longer than the line is split), alignment inside a
// rectangle, kerning. Emits one quad per visible glyph in pixels from the bottom-left.
// Allocates nothing, so it can run every frame.
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "platform/core/Vector2.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontAtlas.h"

struct TextBlock {
    ScreenRect rect;
    float pixelSize = 16;
    TextAlign align = TextAlign::Center;
    bool wrap = false;  // break lines to fit rect.width
    bool bold = false;
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, y up
    float u0, v0, u1, v1;  // atlas texels, v0 at the glyph's top
};

namespace TextLayout {
// Reads one character at pos and moves pos past it. A malformed, overlong, surrogate or
// out-of-range sequence reads as U+FFFD and moves on by one byte.
char32_t DecodeUtf8(std::string_view text, size_t& pos);

// Width of the widest line and height of the block.
Vector2 Measure(const FontAtlas& font, std::string_view utf8, float pixelSize, bool bold, float wrapWidth = 0);

using GlyphSink = void (*)(void* context, const GlyphQuad& quad);
// Returns the number of lines.
int Layout(const FontAtlas& font, std::string_view utf8, const TextBlock& block, GlyphSink sink, void* context);

template <class F>
int Layout(const FontAtlas& font, std::string_view utf8, const TextBlock& block, F&& emit) {
    using Fn = std::remove_reference_t<F>;
    return Layout(font, utf8, block, [](void* c, const GlyphQuad& q) { (*static_cast<Fn*>(c))(q); },
                  const_cast<void*>(static_cast<const void*>(&emit)));
}
}  // namespace TextLayout
