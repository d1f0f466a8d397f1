/*
 * Draws into an in-memory RGB buffer, three bytes per pixel with rows from the top down, and
 * encodes it as a PNG on save. Rectangles and glyphs are clipped to the canvas, so callers may
 * pass coordinates that reach outside it. The font is loaded once in the constructor; if that
 * fails, the text methods return 0 and draw nothing, while fill and save still work.
 */
#include "collector/PngCanvas.h"

#include <spng.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/FileBytes.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace te::collector {

// `info` keeps a pointer into `bytes`, so the two live together and `bytes` must not change once
// the font is initialised.
struct PngCanvas::Font {
    std::string bytes;
    stbtt_fontinfo info{};
};

PngCanvas::PngCanvas(int width, int height, Rgb background, const std::string& fontPath)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height * 3) {
    fill(0, 0, width, height, background);
    if (auto bytes = readFileBytes(fontPath)) {
        auto f = std::make_unique<Font>();
        f->bytes = std::move(*bytes);
        const auto* data = reinterpret_cast<const unsigned char*>(f->bytes.data());
        if (stbtt_InitFont(&f->info, data, stbtt_GetFontOffsetForIndex(data, 0))) m_font = std::move(f);
    }
}

// Defined here because unique_ptr needs the complete Font to delete it.
PngCanvas::~PngCanvas() = default;

void PngCanvas::fill(int x, int y, int w, int h, Rgb c) {
    // Clips to the canvas: x = -5 with w = 10 fills columns 0 to 4, and with no overlap the loops
    // do not run.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(m_width, x + w), y1 = std::min(m_height, y + h);
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i) {
            uint8_t* p = &m_pixels[(static_cast<size_t>(j) * m_width + i) * 3];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
}

int PngCanvas::textWidth(const std::string& s, float px) const {
    if (!m_font) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&m_font->info, px);
    int w = 0;
    for (unsigned char ch : s) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&m_font->info, ch, &advance, &lsb);
        // Rounded per character exactly as text() moves its pen, so the measured and drawn widths
        // agree.
        w += static_cast<int>(advance * scale + 0.5f);
    }
    return w;
}

int PngCanvas::text(int x, int y, const std::string& s, float px, Rgb c) {
    if (!m_font) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&m_font->info, px);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_font->info, &ascent, &descent, &gap);
    // `y` is the top of the line, while glyph offsets count from the baseline, one ascent lower.
    const int baseline = y + static_cast<int>(ascent * scale + 0.5f);
    int pen = x;
    for (unsigned char ch : s) {  // the report's texts are ASCII
        int advance = 0, lsb = 0, w = 0, h = 0, xoff = 0, yoff = 0;
        stbtt_GetCodepointHMetrics(&m_font->info, ch, &advance, &lsb);
        unsigned char* glyph = stbtt_GetCodepointBitmap(&m_font->info, 0, scale, ch, &w, &h, &xoff, &yoff);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int px_ = pen + xoff + i, py = baseline + yoff + j;
                // Pixels off the canvas are skipped but the pen still advances, so the returned
                // width is the full one.
                if (px_ < 0 || py < 0 || px_ >= m_width || py >= m_height) continue;
                const int a = glyph[j * w + i];
                uint8_t* p = &m_pixels[(static_cast<size_t>(py) * m_width + px_) * 3];
                // `a` is the glyph's coverage, 0 to 255: ink 40 over 250 at a = 128 gives (40 *
                // 128 + 250 * 127) / 255 = 144.
                p[0] = static_cast<uint8_t>((c.r * a + p[0] * (255 - a)) / 255);
                p[1] = static_cast<uint8_t>((c.g * a + p[1] * (255 - a)) / 255);
                p[2] = static_cast<uint8_t>((c.b * a + p[2] * (255 - a)) / 255);
            }
        stbtt_FreeBitmap(glyph, nullptr);
        pen += static_cast<int>(advance * scale + 0.5f);
    }
    return pen - x;
}

bool PngCanvas::save(const std::string& path, std::string* error) const {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(m_width);
    ihdr.height = static_cast<uint32_t>(m_height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx, &ihdr);
    int rc = spng_encode_image(ctx, m_pixels.data(), m_pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t size = 0;
    // The buffer now belongs to this function: it outlives spng_ctx_free and is released with
    // std::free once written, whether or not the write worked.
    void* png = rc == 0 ? spng_get_png_buffer(ctx, &size, &rc) : nullptr;
    spng_ctx_free(ctx);
    if (!png) {
        if (error) *error = std::string("cannot encode the PNG: ") + spng_strerror(rc);
        return false;
    }
    WriteResult w =
        writeFileAtomically(path, std::string_view(static_cast<const char*>(png), size), FolderSync::Skip);
    std::free(png);
    if (!w) {
        if (error) *error = w.error();
        return false;
    }
    return true;
}

}  // namespace te::collector
