/*
 * Turns two font files into one shared texture of glyph distance fields with metrics, or reads
 * such a result back from disk. Load answers from a cache and otherwise tries Read, then Bake;
 * both fill the faces, the size and the texels, and after that lookups only read them. Bake
 * renders each glyph into its own buffer first, then packs the buffers and fills in texel
 * coordinates. Save writes its fields in the order Read expects, so the two must change together.
 * Lookups pick a face through FaceOf and then ask that FontFace.
 */
#include "FontAtlas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <type_traits>
#include <utility>

#include "platform/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace {

// Size of the em square at which glyphs are baked, and the reach of the distance field
// beyond the outline, in baked pixels.
constexpr float BakePixels = 40.0f;
constexpr int Spread = 5;
constexpr int AtlasWidth = 1024;

const char32_t Symbols[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2212, 0x2190, 0x2191, 0x2192,
    0x2193, 0x21BB, 0x25A0, 0x25B6, 0x25C0, 0x25CB, 0x25CF, 0x2605, 0x2606, 0x2639, 0x263A, 0x263B, 0x261D,
    0x261E, 0x2661, 0x2665, 0x2666, 0x266A, 0x266B, 0x2699, 0x2713, 0x2714, 0x2716, 0x2717, 0x2718, 0x2764,
    0x25C6, 0x25C7, 0xFFFD,
};

// Reads 64 KiB at a time until fread returns nothing. An empty file counts as a failure, so after
// true there is at least one byte in out.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return !out.empty();
}

}  // namespace

struct FontFace {
    // info points into this buffer, so it must stay unchanged for as long as info is used.
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    float emScale = 0;  // font units to em
    float ascent = 0, descent = 0, lineGap = 0;
    std::vector<Glyph> glyphs;          // [0] is the replacement glyph
    std::array<int32_t, 128> ascii{};   // index into glyphs, 0 when absent
    std::vector<std::pair<char32_t, int32_t>> others;  // sorted by codepoint
    // Read from a saved atlas, which has no font file: the kerning of every pair of its
    // glyphs that has any, by KernKey, sorted.
    std::vector<std::pair<uint32_t, float>> kerns;
    // Decides where Kerning looks: a face read from a saved atlas has no font data behind info, so
    // stb_truetype must not be asked.
    bool fromFile = false;

    // Left fills the high 16 bits and right the low ones: left 3 and right 5 give 3 * 65536 + 5 =
    // 196613. Both must fit in 16 bits to keep keys distinct, which GetGlyph enforces for saved
    // glyphs.
    static uint32_t KernKey(int left, int right) {
        return (static_cast<uint32_t>(left) << 16) | static_cast<uint32_t>(right & 0xFFFF);
    }
    float Kerning(int left, int right) const {
        if (!fromFile) return static_cast<float>(stbtt_GetGlyphKernAdvance(&info, left, right)) * emScale;
        const uint32_t key = KernKey(left, right);
        auto it = std::lower_bound(kerns.begin(), kerns.end(), key,
                                   [](const std::pair<uint32_t, float>& e, uint32_t k) { return e.first < k; });
        return it != kerns.end() && it->first == key ? it->second : 0.0f;
    }

    bool Open(const std::string& path) {
        if (!ReadFile(path, ttf)) return false;
        int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) return false;
        // One em becomes 1.0: in a font of 2048 units per em, an advance of 1024 becomes 0.5.
        emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
        int a, d, g;
        stbtt_GetFontVMetrics(&info, &a, &d, &g);
        ascent = static_cast<float>(a) * emScale;
        descent = static_cast<float>(d) * emScale;
        lineGap = static_cast<float>(g) * emScale;
        return true;
    }

    // ASCII goes straight through a table, the rest by binary search, so others must be sorted. An
    // absent ASCII character has slot 0 and lands on the same replacement as a failed search.
    // glyphs is not empty here: Bake adds slot 0 first and Read refuses a face without glyphs.
    const Glyph& Find(char32_t cp) const {
        if (cp < 128) return glyphs[static_cast<size_t>(ascii[cp])];
        auto it = std::lower_bound(others.begin(), others.end(), cp,
                                   [](const std::pair<char32_t, int32_t>& e, char32_t c) { return e.first < c; });
        if (it != others.end() && it->first == cp) return glyphs[static_cast<size_t>(it->second)];
        return glyphs[0];
    }
};

// Defined here because FontFace is complete only in this file, and destroying the unique_ptrs in
// _faces needs the full type.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

std::shared_ptr<const FontAtlas> FontAtlas::Load(const FontFiles& files) {
    static std::map<std::array<std::string, 3>, std::shared_ptr<const FontAtlas>> cache;
    const std::array<std::string, 3> key{files.regular, files.bold, files.baked};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<FontAtlas> atlas(new FontAtlas());
    if (files.baked.empty() || !atlas->Read(files.baked)) {
        atlas.reset(new FontAtlas());  // nothing half-read stays
        if (!atlas->Bake(files)) return nullptr;  // not cached: a later call may find the file
    }
    cache.emplace(key, atlas);
    return atlas;
}

// The saved atlas: a tag, then little-endian 32-bit fields as this code writes them (every
// platform the game runs on is little-endian), then the texels.
namespace {
// Eight characters with no terminating zero, so sizeof kTag is just what is written and compared.
// A change of layout needs a new tag, or Read would misread older files.
constexpr char kTag[8] = {'R', 'S', 'F', 'O', 'N', 'T', '1', '\n'};
// Bounds on what a saved atlas may hold, so that a damaged file cannot ask for a huge block.
constexpr uint32_t kMaxSide = 8192;
// Also keeps the product in Reader::Count small: 1048576 entries of 40 bytes are about 42 million,
// which fits even a 32-bit size_t.
constexpr uint32_t kMaxEntries = 1u << 20;

class Writer {
public:
    template <class T>
    void Put(T v) {
        // Callers convert to a 4-byte type first; a size_t of 8 bytes would fail to compile here
        // instead of shifting the fields after it.
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) == 4);
        const size_t at = bytes.size();
        bytes.resize(at + 4);
        std::memcpy(bytes.data() + at, &v, 4);
    }
    std::vector<unsigned char> bytes;
};

// Steps through a buffer it does not own, which must outlive it. _at moves only after a check that
// enough bytes remain, so size minus _at cannot wrap below zero.
class Reader {
public:
    explicit Reader(const std::vector<unsigned char>& b) : _b(b) {}
    template <class T>
    bool Get(T& v) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) == 4);
        if (_b.size() - _at < 4) return false;
        std::memcpy(&v, _b.data() + _at, 4);
        _at += 4;
        return true;
    }
    // A count of entries of `size` bytes each that the rest of the file can hold.
    bool Count(uint32_t& n, size_t size) { return Get(n) && n <= kMaxEntries && n * size <= _b.size() - _at; }
    bool Skip(size_t n) {
        if (_b.size() - _at < n) return false;
        _at += n;
        return true;
    }
    size_t At() const { return _at; }
    size_t Left() const { return _b.size() - _at; }

private:
    const std::vector<unsigned char>& _b;
    size_t _at = 0;
};

void PutGlyph(Writer& w, const Glyph& g) {
    w.Put(int32_t(g.fontIndex));
    for (float f : {g.advance, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1}) w.Put(f);
}

bool GetGlyph(Reader& r, Glyph& g) {
    int32_t index = 0;
    bool ok = r.Get(index);
    for (float* f : {&g.advance, &g.x0, &g.y0, &g.x1, &g.y1, &g.u0, &g.v0, &g.u1, &g.v1}) ok = ok && r.Get(*f);
    g.fontIndex = index;
    return ok && index >= 0 && index <= 0xFFFF;
}
constexpr size_t kGlyphBytes = 40;
}  // namespace

bool FontAtlas::Save(const std::string& path) const {
    Writer w;
    w.bytes.assign(std::begin(kTag), std::end(kTag));
    w.Put(uint32_t(_width));
    w.Put(uint32_t(_height));
    // A missing bold face is skipped below, so the count must be 1 then; Read expects exactly that
    // many face blocks.
    w.Put(uint32_t(_faces[1] ? 2 : 1));
    for (const auto& face : _faces) {
        if (!face) continue;
        for (float f : {face->emScale, face->ascent, face->descent, face->lineGap}) w.Put(f);
        w.Put(uint32_t(face->glyphs.size()));
        for (const Glyph& g : face->glyphs) PutGlyph(w, g);
        for (int32_t slot : face->ascii) w.Put(slot);
        w.Put(uint32_t(face->others.size()));
        for (const auto& [cp, slot] : face->others) {
            w.Put(uint32_t(cp));
            w.Put(slot);
        }
        // Every pair of the face's glyphs that kerns: all a text can reach, since a
        // character the atlas lacks draws as one of its glyphs.
        std::vector<int> indices;
        for (const Glyph& g : face->glyphs) indices.push_back(g.fontIndex);
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        std::vector<std::pair<uint32_t, float>> kerns;
        // Kerning answers from the font or from a loaded table, so an atlas that was itself read
        // back can be saved too. Each ordered pair is tried, since left and right are not
        // interchangeable: 200 glyphs mean 40000 lookups.
        for (int left : indices)
            for (int right : indices)
                if (float k = face->Kerning(left, right); k != 0) kerns.emplace_back(FontFace::KernKey(left, right), k);
        std::sort(kerns.begin(), kerns.end());
        w.Put(uint32_t(kerns.size()));
        for (const auto& [key, k] : kerns) {
            w.Put(key);
            w.Put(k);
        }
    }
    // The texels have no length field: Read checks what is left against width times height.
    w.bytes.insert(w.bytes.end(), _pixels.begin(), _pixels.end());

    // Written beside and renamed over, so a reader never sees half a file.
    const std::string part = path + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    bool ok = f && std::fwrite(w.bytes.data(), 1, w.bytes.size(), f) == w.bytes.size();
    // fclose comes first in the expression so that the stream is closed even after a short write.
    // Its result counts because buffered bytes may reach the disk only now.
    if (f) ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(part.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(part.c_str());
        Log::Error("Cannot write the font atlas to \"" + path + "\".");
    }
    return ok;
}

// Counts and slots are checked as they are read, so that Find can index without checks later. On
// failure some faces may already be set; Load throws the whole object away.
bool FontAtlas::Read(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes)) {
        Log::Warning("No baked font atlas at \"" + path + "\"; the fonts are baked now.");
        return false;
    }
    auto fail = [&path] {
        Log::Warning("The baked font atlas \"" + path + "\" is damaged or of another version; the fonts are baked now.");
        return false;
    };
    if (bytes.size() < sizeof kTag || std::memcmp(bytes.data(), kTag, sizeof kTag) != 0) return fail();
    Reader r(bytes);
    r.Skip(sizeof kTag);
    uint32_t width = 0, height = 0, faces = 0;
    if (!r.Get(width) || !r.Get(height) || !r.Get(faces)) return fail();
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || faces < 1 || faces > 2) return fail();
    for (uint32_t i = 0; i < faces; ++i) {
        auto face = std::make_unique<FontFace>();
        face->fromFile = true;
        uint32_t glyphs = 0, others = 0, kerns = 0;
        if (!r.Get(face->emScale) || !r.Get(face->ascent) || !r.Get(face->descent) || !r.Get(face->lineGap))
            return fail();
        if (!r.Count(glyphs, kGlyphBytes) || glyphs == 0) return fail();
        face->glyphs.resize(glyphs);
        for (Glyph& g : face->glyphs)
            if (!GetGlyph(r, g)) return fail();
        for (int32_t& slot : face->ascii)
            if (!r.Get(slot) || slot < 0 || uint32_t(slot) >= glyphs) return fail();
        if (!r.Count(others, 8)) return fail();
        face->others.resize(others);
        for (auto& [cp, slot] : face->others) {
            uint32_t c = 0;
            if (!r.Get(c) || !r.Get(slot) || slot < 0 || uint32_t(slot) >= glyphs) return fail();
            cp = c;
        }
        if (!std::is_sorted(face->others.begin(), face->others.end())) return fail();
        if (!r.Count(kerns, 8)) return fail();
        face->kerns.resize(kerns);
        for (auto& [key, k] : face->kerns)
            if (!r.Get(key) || !r.Get(k)) return fail();
        if (!std::is_sorted(face->kerns.begin(), face->kerns.end())) return fail();
        _faces[i] = std::move(face);
    }
    // Exact equality catches both a cut-off file and trailing bytes: 1024 by 300 needs 307200
    // bytes left.
    if (r.Left() != size_t(width) * height) return fail();
    _width = int(width);
    _height = int(height);
    _pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.At()), bytes.end());
    return true;
}

bool FontAtlas::Bake(const FontFiles& files) {
    auto regular = std::make_unique<FontFace>();
    if (!regular->Open(files.regular)) {
        Log::Error("Cannot read font file \"" + files.regular + "\"; text will not be drawn.");
        return false;
    }
    auto bold = std::make_unique<FontFace>();
    if (!bold->Open(files.bold)) {
        Log::Warning("Cannot read bold font file \"" + files.bold + "\"; bold text uses the regular face.");
        bold.reset();
    }
    _faces[0] = std::move(regular);

    std::vector<char32_t> wanted;
    for (char32_t c = 32; c < 127; ++c) wanted.push_back(c);
    for (char32_t c = 160; c < 256; ++c) wanted.push_back(c);
    wanted.insert(wanted.end(), std::begin(Symbols), std::end(Symbols));

    struct Pending {
        // Stays valid when the owning unique_ptr is moved into _faces, since the FontFace itself
        // does not move. The glyph is kept as an index because its vector still grows.
        FontFace* face;
        size_t glyph;
        unsigned char* sdf;
        int w, h;
    };
    std::vector<Pending> pending;

    auto bakeFace = [&](FontFace& face) {
        float scale = stbtt_ScaleForMappingEmToPixels(&face.info, BakePixels);
        auto addGlyph = [&](int index) {
            Glyph g;
            g.fontIndex = index;
            int adv, lsb;
            stbtt_GetGlyphHMetrics(&face.info, index, &adv, &lsb);
            g.advance = static_cast<float>(adv) * face.emScale;
            int w = 0, h = 0, xoff = 0, yoff = 0;
            // The outline is 128 and a baked pixel is worth 128 / 5 = 25.6, so one pixel outside
            // gives about 102 and five pixels outside reach 0. w, h and the offsets include the
            // Spread margin. Null comes back for a blank glyph such as a space, which keeps its
            // advance but gets no quad.
            unsigned char* sdf = stbtt_GetGlyphSDF(&face.info, scale, index, Spread, 128, 128.0f / Spread, &w, &h,
                                                   &xoff, &yoff);
            if (sdf) {
                g.x0 = static_cast<float>(xoff) / BakePixels;
                g.x1 = static_cast<float>(xoff + w) / BakePixels;
                // stb_truetype counts y downwards from the baseline, Glyph upwards. With yoff -30
                // and h 38, y1 is 30 / 40 = 0.75 and y0 is -8 / 40 = -0.2.
                g.y1 = static_cast<float>(-yoff) / BakePixels;
                g.y0 = static_cast<float>(-(yoff + h)) / BakePixels;
            }
            face.glyphs.push_back(g);
            if (sdf) pending.push_back({&face, face.glyphs.size() - 1, sdf, w, h});
            return static_cast<int32_t>(face.glyphs.size() - 1);
        };
        addGlyph(0);  // the font's own "missing" glyph
        for (char32_t cp : wanted) {
            int index = stbtt_FindGlyphIndex(&face.info, static_cast<int>(cp));
            if (index == 0) continue;
            int32_t slot = addGlyph(index);
            if (cp < 128) face.ascii[cp] = slot;
            else face.others.emplace_back(cp, slot);
        }
        std::sort(face.others.begin(), face.others.end());
    };
    bakeFace(*_faces[0]);
    if (bold) {
        bakeFace(*bold);
        _faces[1] = std::move(bold);
    }

    // Shelf packing, tallest glyphs first so shelves stay tight.
    std::vector<size_t> order(pending.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Equal heights fall back to the index, so the same fonts pack the same way each time.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return pending[a].h != pending[b].h ? pending[a].h > pending[b].h : a < b;
    });
    std::vector<std::pair<int, int>> place(pending.size());
    // Glyphs start one texel in from the edge and keep one texel between them, so filtered
    // sampling does not pick up a neighbour.
    int x = 1, y = 1, shelf = 0;
    for (size_t i : order) {
        const Pending& p = pending[i];
        // At x = 1000 a glyph 30 wide would need 1031 columns, so it opens a new shelf at x = 1.
        if (x + p.w + 1 > AtlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        place[i] = {x, y};
        x += p.w + 1;
        shelf = std::max(shelf, p.h);
    }
    _width = AtlasWidth;
    _height = y + shelf + 1;
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0);
    for (size_t i = 0; i < pending.size(); ++i) {
        const Pending& p = pending[i];
        auto [px, py] = place[i];
        for (int row = 0; row < p.h; ++row)
            std::copy_n(p.sdf + row * p.w, p.w,
                        _pixels.begin() + static_cast<std::ptrdiff_t>((py + row) * _width + px));
        stbtt_FreeSDF(p.sdf, nullptr);
        Glyph& g = p.face->glyphs[p.glyph];
        g.u0 = static_cast<float>(px) / static_cast<float>(_width);
        g.u1 = static_cast<float>(px + p.w) / static_cast<float>(_width);
        g.v0 = static_cast<float>(py) / static_cast<float>(_height);
        g.v1 = static_cast<float>(py + p.h) / static_cast<float>(_height);
    }
    // A character a face lacks draws as U+FFFD when the face has it, else as its own
    // missing glyph.
    for (auto& face : _faces) {
        // Runs after the texel coordinates are set, because the whole Glyph is copied; earlier the
        // copy would carry zeros.
        if (!face) continue;
        for (const auto& e : face->others)
            if (e.first == 0xFFFD) face->glyphs[0] = face->glyphs[static_cast<size_t>(e.second)];
    }
    return true;
}

static const FontFace& FaceOf(const std::array<std::unique_ptr<FontFace>, 2>& faces, bool bold) {
    return (bold && faces[1]) ? *faces[1] : *faces[0];
}

const Glyph& FontAtlas::Find(char32_t codepoint, bool bold) const { return FaceOf(_faces, bold).Find(codepoint); }

// Both glyphs must come from Find with the same bold flag, since fontIndex means something only
// within its own font.
float FontAtlas::Kerning(const Glyph& left, const Glyph& right, bool bold) const {
    return FaceOf(_faces, bold).Kerning(left.fontIndex, right.fontIndex);
}

float FontAtlas::Ascent(bool bold) const { return FaceOf(_faces, bold).ascent; }
float FontAtlas::Descent(bool bold) const { return FaceOf(_faces, bold).descent; }
float FontAtlas::LineGap(bool bold) const { return FaceOf(_faces, bold).lineGap; }
