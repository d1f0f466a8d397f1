#pragma once
// The UI font: DejaVu Sans rasterised once with stb_truetype into an RGBA atlas (white glyphs with
// coverage in alpha), which also holds a white block for plain rectangles and the coin glyph.
// Code points outside the baked ranges (Chinese, Japanese, Korean…) are rasterised on first use,
// from DejaVu, else from the fallback font (WenQuanYi Micro Hei), else from the symbol font
// (Symbola: the emoji of notifications), into the atlas's lower half;
// version() changes when that happens so the renderer uploads the atlas again.
// Glyphs are baked at one pixel height and scaled; metrics are in baked pixels with y down, as
// stb_truetype gives them. Without the font file, layout still works with plain boxes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace te {

class Font {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;            ///< atlas texture coordinates
        float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;  ///< quad from the pen position, y down
        float advance = 0;
    };

    /// The shared font, loaded on first use.
    static const Font& defaultFont();
    /// The font file used by defaultFont(); only before its first use.
    static void setDefaultPath(std::string path);
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// The font glyphs missing from the main one come from (fonts-wqy-microhei).
    static constexpr const char* kFallbackPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    /// The font the glyphs neither of those has come from: emoji and other symbols (fonts-symbola).
    static constexpr const char* kSymbolPath = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf";

    /// Loads a TrueType file; on failure the font has box glyphs and error() says why.
    /// The largest font file read (the CJK fallback is about 5 MiB).
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;
    explicit Font(const std::string& path, const std::string& fallbackPath = kFallbackPath,
                  const std::string& symbolPath = kSymbolPath);
    ~Font();
    Font(Font&&) noexcept;

    bool loaded() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    /// Pixel height (ascent to descent) the glyphs were rasterised at.
    float bakeSize() const { return m_bakeSize; }
    float ascent() const { return m_ascent; }
    /// Below the baseline, as a positive distance.
    float descent() const { return m_descent; }
    float lineGap() const { return m_lineGap; }
    /// The glyph of a code point, rasterised now if it is new; a question mark (or a box) for one
    /// neither font has, or when the atlas is full. References stay valid.
    const Glyph& glyph(char32_t cp) const;
    /// True when the code point has a glyph (rasterising it if needed).
    bool hasGlyph(char32_t cp) const { return &glyph(cp) != &m_missing; }
    /// Changes whenever glyphs were added to the atlas.
    uint64_t version() const { return m_version; }
    /// Texture coordinates of the coin picture and of a white texel.
    const Glyph& coin() const { return m_coin; }
    Vector2 whiteUv() const { return m_whiteUv; }

    int atlasWidth() const { return m_atlasW; }
    int atlasHeight() const { return m_atlasH; }
    const std::vector<uint8_t>& atlasPixels() const { return m_atlas; }

private:
    struct Faces;
    const Glyph* rasterise(char32_t cp) const;
    void buildFallback();
    void addExtras();
    float m_bakeSize = 48.0f;
    float m_ascent = 0, m_descent = 0, m_lineGap = 0;
    mutable std::unordered_map<char32_t, Glyph> m_glyphs;  // node-based: references survive inserts
    Glyph m_missing, m_coin;
    Vector2 m_whiteUv{0, 0};
    int m_atlasW = 1024, m_atlasH = 2048;
    mutable std::vector<uint8_t> m_atlas;
    std::string m_error;
    std::unique_ptr<Faces> m_faces;  // the font files, kept for glyphs rasterised later
    mutable int m_shelfX = 0, m_shelfY = 0, m_shelfH = 0;  // the next free spot of the lower half
    mutable uint64_t m_version = 1;
};

}  // namespace te
