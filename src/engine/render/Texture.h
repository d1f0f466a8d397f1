#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"

namespace te {

/// An RGBA8 picture in memory, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  ///< width * height * 4 bytes, row 0 at the top

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    /// Pixel (x, y) with y from the top; no bounds check beyond an assertion.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, const Color& c);
};

/// A texture that materials sample with repeat wrapping. The pixels stay in memory; the renderer
/// uploads them again whenever the version changes.
class Texture {
public:
    enum class Filter { Point, Bilinear };

    explicit Texture(Picture image, Filter filter = Filter::Bilinear);
    /// A grid tile: a `lineWidth`-pixel border of `line` around `fill`, `size` pixels square. Tiled
    /// once per board cell it draws the cell lines.
    static std::shared_ptr<Texture> grid(int size, int lineWidth, const Color& line, const Color& fill);

    int width() const { return m_image.width; }
    int height() const { return m_image.height; }
    const Picture& image() const { return m_image; }
    Filter filter() const { return m_filter; }
    void setImage(Picture image);
    uint64_t version() const { return m_version; }
    /// Anisotropic filtering level 1 … 16 used when filtering is per texture (QualitySettings).
    int anisoLevel = 1;

private:
    Picture m_image;
    Filter m_filter;
    uint64_t m_version = 1;
};

}  // namespace te
