/*
 * Draws glyphs into one RGBA atlas in two stages. The constructor packs the fixed ranges into the
 * top rows and paints the coin and white block below them; if the main font cannot be opened, it
 * maps those ranges to boxes instead. Later, glyph() looks a code point up and, when it is new,
 * has rasterise() find a face for it and add its pixels to shelves in the lower half. That changes
 * mutable members, so a const lookup is not a pure read.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace te {

namespace {
std::string g_defaultPath = Font::kDefaultPath;
bool g_defaultMade = false;

// The glyphs' share of the atlas; the strip below holds the coin and the white block.
constexpr int kGlyphRows = 900;
// With kStripTop this covers rows 920 to 1015; a coin taller than 104 would reach the shelves at
// kDynamicTop.
constexpr int kCoinSize = 96;
constexpr int kStripTop = 920;
// Glyphs rasterised on demand go below the baked ones.
constexpr int kDynamicTop = 1024;

struct Range {
    char32_t first, last;
};
// ASCII, Latin-1, Latin Extended-A, Cyrillic, and common punctuation and symbols.
constexpr Range kRanges[] = {{0x20, 0x7E},     {0xA0, 0xFF},     {0x100, 0x17F},   {0x400, 0x45F},
                             {0x2013, 0x2014}, {0x2018, 0x201E}, {0x2022, 0x2026}, {0x20AC, 0x20AC}};
}  // namespace

const Font& Font::defaultFont() {
    static const Font f = [] {
        // Set before the file is read, so from here on setDefaultPath() refuses a path that would
        // go unused.
        g_defaultMade = true;
        Font font(g_defaultPath);
        if (!font.loaded()) Log::warning("{}; text is drawn as boxes", font.error());
        return font;
    }();
    return f;
}

void Font::setDefaultPath(std::string path) {
    if (g_defaultMade) {
        Log::warning("Font::setDefaultPath('{}') after the font was loaded has no effect", path);
        return;
    }
    g_defaultPath = std::move(path);
}

// Keeps each file's bytes beside the stbtt_fontinfo that points into them, so the bytes must stay
// put while info is in use. Font holds this by pointer, so moving a Font leaves these addresses
// unchanged.
struct Font::Faces {
    struct Face {
        std::vector<unsigned char> bytes;
        stbtt_fontinfo info{};
        float scale = 0;
        bool ok = false;
    };
    // The fallbacks in the order they are asked, each opened on first need.
    struct Fallback {
        std::string path;
        const char* package;
        const char* lost;  ///< what shows as question marks without it
        Face face;
        bool tried = false;
    };
    Face main;
    Fallback fallbacks[2];

    // `why` says what kept the file out: not there, unreadable or past the cap.
    static bool open(Face& f, const std::string& path, float pixelHeight, std::string* why = nullptr) {
        const std::optional<std::string> bytes = readFileBytes(path, kMaxFileBytes, why);
        if (bytes)
            f.bytes.assign(bytes->begin(), bytes->end());
        else
            f.bytes.clear();
        // Index 0 picks the first font of a collection such as a .ttc; a negative offset means the
        // data is no font.
        const int offset = f.bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(f.bytes.data(), 0);
        f.ok = offset >= 0 && stbtt_InitFont(&f.info, f.bytes.data(), offset);
        if (f.ok) f.scale = stbtt_ScaleForPixelHeight(&f.info, pixelHeight);
        else f.bytes.clear();
        return f.ok;
    }
};

Font::~Font() = default;
Font::Font(Font&&) noexcept = default;

Font::Font(const std::string& path, const std::string& fallbackPath, const std::string& symbolPath)
    : m_atlas(static_cast<size_t>(m_atlasW) * m_atlasH * 4, 0), m_faces(std::make_unique<Faces>()) {
    m_faces->fallbacks[0] = {
        fallbackPath, "fonts-wqy-microhei", "Chinese, Japanese and Korean text", {}, false};
    m_faces->fallbacks[1] = {symbolPath, "fonts-symbola", "emoji", {}, false};
    m_shelfY = kDynamicTop;
    std::string why;
    const bool read = Faces::open(m_faces->main, path, m_bakeSize, &why);
    const std::vector<unsigned char>& ttf = m_faces->main.bytes;
    stbtt_fontinfo& info = m_faces->main.info;
    if (!m_faces->main.ok) {
        m_error = read ? "font '" + path + "' is not a TrueType font (install fonts-dejavu-core)"
                       : "font '" + path + "' " + why + " (install fonts-dejavu-core)";
        // The order matters: addExtras() asks loaded(), which reads m_error, and then points the
        // boxes made by buildFallback() at the white block.
        buildFallback();
        addExtras();
        return;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, m_bakeSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // stb_truetype gives the descent as a negative number. With asc 1900 and desc -500 the scale
    // is 48 / 2400 = 0.02, so the ascent is 38 and the descent 10.
    m_ascent = asc * scale;
    m_descent = -desc * scale;
    m_lineGap = gap * scale;

    std::vector<unsigned char> alpha(static_cast<size_t>(m_atlasW) * kGlyphRows);
    stbtt_pack_context pc;
    stbtt_PackBegin(&pc, alpha.data(), m_atlasW, kGlyphRows, 0, 2, nullptr);
    for (const Range& r : kRanges) {
        const int n = static_cast<int>(r.last - r.first + 1);
        std::vector<stbtt_packedchar> chars(static_cast<size_t>(n));
        stbtt_PackFontRange(&pc, ttf.data(), 0, m_bakeSize, static_cast<int>(r.first), n, chars.data());
        for (int i = 0; i < n; ++i) {
            const stbtt_packedchar& p = chars[static_cast<size_t>(i)];
            const char32_t cp = r.first + static_cast<char32_t>(i);
            if (p.x1 == p.x0 && p.xadvance == 0) continue;  // not in the font or did not fit
            // A code point the font lacks can come back as the font's own missing-glyph box.
            // Leaving it out of the map lets rasterise() try the fallbacks later.
            if (cp != ' ' && !stbtt_FindGlyphIndex(&info, static_cast<int>(cp))) continue;
            Glyph g;
            // Divided by the full atlas height, not kGlyphRows, because the rows are copied to the
            // top of the atlas: a y0 of 512 gives 512 / 2048 = 0.25.
            g.u0 = p.x0 / float(m_atlasW), g.v0 = p.y0 / float(m_atlasH);
            g.u1 = p.x1 / float(m_atlasW), g.v1 = p.y1 / float(m_atlasH);
            g.xoff = p.xoff, g.yoff = p.yoff, g.xoff2 = p.xoff2, g.yoff2 = p.yoff2;
            g.advance = p.xadvance;
            m_glyphs[cp] = g;
        }
    }
    stbtt_PackEnd(&pc);
    for (size_t i = 0; i < alpha.size(); ++i) {
        uint8_t* px = &m_atlas[i * 4];
        px[0] = px[1] = px[2] = 255;
        px[3] = alpha[i];
    }
    // A copy rather than the map's entry: hasGlyph() compares addresses, so '?' itself still
    // counts as present.
    m_missing = m_glyphs.count('?') ? m_glyphs['?'] : Glyph{};
    addExtras();
}

// Derives metrics from the bake size so that layout still works: at 48 the ascent is 38.4, the
// descent 9.6, and a box spans x 2.4 to 24 with an advance of 26.4.
void Font::buildFallback() {
    m_ascent = m_bakeSize * 0.8f;
    m_descent = m_bakeSize * 0.2f;
    m_lineGap = 0;
    Glyph box;
    box.advance = m_bakeSize * 0.55f;
    box.xoff = m_bakeSize * 0.05f, box.xoff2 = m_bakeSize * 0.5f;
    box.yoff = -m_bakeSize * 0.7f, box.yoff2 = 0;
    m_missing = box;
    for (const Range& r : kRanges)
        for (char32_t cp = r.first; cp <= r.last; ++cp) m_glyphs[cp] = box;
    m_glyphs[' '].xoff2 = m_glyphs[' '].xoff;  // a space draws nothing
}

void Font::addExtras() {
    // The white block: a 4 x 4 texel square, sampled at its centre.
    const int wx = m_atlasW - 8, wy = kStripTop;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &m_atlas[(static_cast<size_t>(wy + y) * m_atlasW + wx + x) * 4];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    // The corner where the four middle texels meet, so linear filtering blends only white: x 1018
    // lies between texels 1017 and 1018 of a block covering 1016 to 1019.
    m_whiteUv = {(wx + 2) / float(m_atlasW), (wy + 2) / float(m_atlasH)};
    if (!loaded()) {
        // Boxes are solid white.
        for (auto& [cp, g] : m_glyphs) g.u0 = g.u1 = m_whiteUv.x, g.v0 = g.v1 = m_whiteUv.y;
        m_missing.u0 = m_missing.u1 = m_whiteUv.x, m_missing.v0 = m_missing.v1 = m_whiteUv.y;
    }
    const int cx = 2, cy = kStripTop;
    Sprite::paintCoin(&m_atlas[(static_cast<size_t>(cy) * m_atlasW + cx) * 4], kCoinSize, m_atlasW * 4);
    // Half a texel inside the picture on each side, so filtering stays within it: u runs from 2.5
    // / 1024 to 97.5 / 1024.
    m_coin.u0 = (cx + 0.5f) / m_atlasW, m_coin.v0 = (cy + 0.5f) / m_atlasH;
    m_coin.u1 = (cx + kCoinSize - 0.5f) / m_atlasW, m_coin.v1 = (cy + kCoinSize - 0.5f) / m_atlasH;
}

const Font::Glyph& Font::glyph(char32_t cp) const {
    auto it = m_glyphs.find(cp);
    if (it != m_glyphs.end()) return it->second;
    if (const Glyph* g = rasterise(cp)) return *g;
    return m_missing;
}

const Font::Glyph* Font::rasterise(char32_t cp) const {
    if (!loaded() || cp < 0x20) return nullptr;
    Faces& faces = *m_faces;
    Faces::Face* face = stbtt_FindGlyphIndex(&faces.main.info, static_cast<int>(cp)) ? &faces.main : nullptr;
    for (Faces::Fallback& f : faces.fallbacks) {
        if (face) break;
        if (!f.tried) {
            // Marked before opening, so an absent file is tried and warned about once, not for
            // each new character.
            f.tried = true;
            std::string why = "is not a TrueType font";
            if (!Faces::open(f.face, f.path, m_bakeSize, &why))
                Log::warning("font '{}' {} (install {}): {} shows as question marks", f.path, why, f.package,
                             f.lost);
        }
        if (f.face.ok && stbtt_FindGlyphIndex(&f.face.info, static_cast<int>(cp))) face = &f.face;
    }
    if (!face) return nullptr;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bits =
        stbtt_GetCodepointBitmap(&face->info, face->scale, face->scale, static_cast<int>(cp), &w, &h, &xoff, &yoff);
    // Shelf packing with a one-texel gap, so linear filtering never reads a neighbour.
    if (m_shelfX + w + 1 > m_atlasW) {
        m_shelfX = 0;
        m_shelfY += m_shelfH + 1;
        m_shelfH = 0;
    }
    // Checked after the wrap, when the final row is known.
    if (m_shelfY + h + 1 > m_atlasH || w + 1 > m_atlasW) {
        stbtt_FreeBitmap(bits, nullptr);
        Log::warning("font atlas full: U+{:04X} shows as a question mark", static_cast<uint32_t>(cp));
        return nullptr;
    }
    // A glyph without ink has w and h of 0: nothing is copied, yet it is stored for its advance.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &m_atlas[(static_cast<size_t>(m_shelfY + y) * m_atlasW + m_shelfX + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = bits[y * w + x];
        }
    stbtt_FreeBitmap(bits, nullptr);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&face->info, static_cast<int>(cp), &advance, &lsb);
    Glyph g;
    g.u0 = m_shelfX / float(m_atlasW), g.v0 = m_shelfY / float(m_atlasH);
    g.u1 = (m_shelfX + w) / float(m_atlasW), g.v1 = (m_shelfY + h) / float(m_atlasH);
    g.xoff = float(xoff), g.yoff = float(yoff), g.xoff2 = float(xoff + w), g.yoff2 = float(yoff + h);
    g.advance = advance * face->scale;
    m_shelfX += w + 1;
    m_shelfH = std::max(m_shelfH, h);
    // Raised after the pixels are written, so a new version means the atlas is ready to upload.
    ++m_version;
    return &(m_glyphs[cp] = g);
}

}  // namespace te
