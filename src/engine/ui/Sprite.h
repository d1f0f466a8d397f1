#pragma once
// A picture for images: RGBA pixels kept on the CPU (top row first); the UI's GL layer uploads
// them on first use, so sprites work the same headless.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace te {

class Sprite {
public:
    /// Outcome of a load: a sprite, or null and a message naming the file and the problem.
    struct Load {
        std::shared_ptr<Sprite> sprite;
        std::string error;
    };

    /// A sprite from 8-bit RGBA pixels, top row first; width * height * 4 bytes.
    static std::shared_ptr<Sprite> fromPixels(int width, int height, std::vector<uint8_t> rgba);
    /// Reads a PNG file (any colour type; converted to RGBA).
    /// The largest picture file loadPng reads (a damaged or hostile file is refused, not allocated).
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;
    [[nodiscard]] static Load loadPng(const std::string& path);
    /// Decodes PNG data held in memory.
    [[nodiscard]] static Load decodePng(const void* data, size_t size, const std::string& name = "memory");
    /// The built-in coin picture (the one text shows for "<sprite=0>"), shared.
    static std::shared_ptr<Sprite> coin();

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    /// Unique for the life of the process; the GL layer keys its textures by it.
    uint64_t id() const { return m_id; }

    /// Draws the coin picture into an RGBA block of `size` x `size` pixels with the given row stride.
    static void paintCoin(uint8_t* rgba, int size, int strideBytes);

private:
    Sprite(int w, int h, std::vector<uint8_t> px);
    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_pixels;
    uint64_t m_id = 0;
};

}  // namespace te
