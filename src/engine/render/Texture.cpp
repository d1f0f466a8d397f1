/*
 * Reads and writes RGBA8 pixels as float colours, and builds textures from such pictures,
 * including a generated grid tile. Replacing a texture's picture advances its version, which is
 * how the renderer learns that its uploaded copy is stale.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace te {

namespace {
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Color Picture::pixel(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    // Widening y first keeps the product out of int arithmetic. With width 4, pixel (1, 2) starts
    // at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Picture::setPixel(int x, int y, const Color& c) {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Texture::Texture(Picture image, Filter filter) : m_image(std::move(image)), m_filter(filter) {}

void Texture::setImage(Picture image) {
    m_image = std::move(image);
    ++m_version;
}

std::shared_ptr<Texture> Texture::grid(int size, int lineWidth, const Color& line, const Color& fill) {
    size = std::max(size, 2);
    lineWidth = std::clamp(lineWidth, 0, size / 2);
    Picture img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Half the line on each edge, so neighbouring tiles join into one full-width line.
            int half = (lineWidth + 1) / 2;
            // An odd width puts its extra pixel on the left and top: size 8 with lineWidth 3
            // colours columns 0, 1 and 7.
            bool edge = x < half || y < half || x >= size - lineWidth / 2 || y >= size - lineWidth / 2;
            img.setPixel(x, y, edge && lineWidth > 0 ? line : fill);
        }
    return std::make_shared<Texture>(std::move(img), Filter::Bilinear);
}

}  // namespace te
