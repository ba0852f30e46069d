#pragma once
// Fonts baked once into one signed-distance atlas: a regular and a bold face, each with
// printable ASCII, Latin-1 and a few symbols (arrows, stars, hearts, diamonds, check and
// cross marks, smileys, notes, a gear). One byte per texel: 128 on the outline, higher inside. Distance fields scale
// cleanly, so one bake serves every text size. Portable: no graphics API here.
//
// Baking takes a noticeable share of a start-up, so the build bakes once into a file
// (Save; the font-bake tool) that programs read back (FontFiles::baked) in a blink.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FontFiles {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // An atlas of these fonts saved by Save: read instead of baking when it reads well
    // (else a warning, and the fonts are baked). Empty: always bake.
    std::string baked;
};

// Metrics in em units (multiply by the pixel size); y up from the baseline.
struct Glyph {
    int fontIndex = 0;               // the glyph's index in its font, for kerning
    float advance = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the quad around the pen position
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // its texels; v0 is the top row
    bool HasQuad() const { return x1 > x0; }
};

struct FontFace;

class FontAtlas {
public:
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Baked once per pair of files and shared; main thread only (the cache has no lock). Null (with an error logged) when the
    // regular face cannot be read; a missing bold face falls back to the regular one.
    static std::shared_ptr<const FontAtlas> Load(const FontFiles& files);

    // Writes the atlas, metrics and kerning to one file that Load reads back through
    // FontFiles::baked. False (with an error logged) when it cannot be written.
    bool Save(const std::string& path) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

    // The face's replacement glyph for a character it lacks.
    const Glyph& Find(char32_t codepoint, bool bold) const;
    float Kerning(const Glyph& left, const Glyph& right, bool bold) const;
    float Ascent(bool bold) const;
    float Descent(bool bold) const;  // negative: below the baseline
    float LineGap(bool bold) const;

private:
    FontAtlas();
    bool Bake(const FontFiles& files);
    bool Read(const std::string& path);

    std::array<std::unique_ptr<FontFace>, 2> _faces;
    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
};
