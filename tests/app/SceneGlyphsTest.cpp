// Every character the main scene's labels show must have a glyph: a symbol the font
// atlas lacks (a currency icon, a result panel's emoji) shows as a replacement box.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"

TEST(SceneGlyphs, EveryCharacterOfTheMainSceneIsInTheFontAtlas) {
    std::ifstream in(std::string(RS_SOURCE_DIR) + "/assets/Scenes/Main.json", std::ios::binary);
    ASSERT_TRUE(in) << "no main scene";
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = FontAtlas::Load({});
    if (!font) GTEST_SKIP() << "the DejaVu fonts are not installed (fonts-dejavu-core)";

    std::set<char32_t> missing;
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = TextLayout::DecodeUtf8(text, pos);
        if (c < 128) continue;
        for (bool bold : {false, true})
            if (&font->Find(c, bold) == &font->Find(0x10FFFF, bold)) missing.insert(c);
    }
    for (char32_t c : missing) ADD_FAILURE() << "no glyph for U+" << std::hex << std::uppercase << uint32_t(c);
}
