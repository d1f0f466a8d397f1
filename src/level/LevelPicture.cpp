#include "level/LevelPicture.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/FileBytes.h"
#include "engine/render/Png.h"

namespace tessera {

int LevelPicture::OpaqueCount() const {
    int n = 0;
    for (const auto& c : pixels)
        if (c.a != 0.0f) ++n;
    return n;
}

bool LevelPicture::Decode(const void* data, size_t size, LevelPicture& out, std::string& error) {
    te::PngLimits limits;
    // The largest board caps the size, checked before anything is allocated.
    limits.maxSide = 0;
    limits.maxChunkSize = size_t{1} << 20;
    limits.maxChunkCache = size_t{1} << 24;
    limits.checkCriticalChunks = true;
    limits.checkSize = [](int width, int height) -> std::string {
        if (width <= kMaxSide && height <= kMaxSide) return {};
        return "is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels; the largest board is " + std::to_string(kMaxSide) + " x " +
               std::to_string(kMaxSide) + " cells";
    };
    // 16 bits per channel keeps 16-bit pictures exact and 8-bit ones exact after scaling.
    const te::PngPixels px = te::Png::decodePixels(data, size, limits, /*sixteenBit=*/true);
    switch (px.failure) {
        case te::PngPixels::Failure::None:
            break;
        case te::PngPixels::Failure::OutOfMemory:
            error = "out of memory";
            return false;
        case te::PngPixels::Failure::Refused:
            error = px.error;
            return false;
        case te::PngPixels::Failure::Unreadable:
            error = "not a readable PNG: " + px.error;
            return false;
    }
    const std::vector<uint16_t>& raw = px.rgba16;
    const int w = px.width, h = px.height;
    LevelPicture pic;
    pic.width = w;
    pic.height = h;
    pic.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int row = 0; row < h; ++row) {
        // PNG rows run top down; ours run bottom up.
        const uint16_t* src = raw.data() + static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w) * 4;
        te::Color* dst = pic.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x, src += 4) {
            // 16-bit samples come in host order.
            dst[x] = te::Color(src[0] / 65535.0f, src[1] / 65535.0f, src[2] / 65535.0f, src[3] / 65535.0f);
        }
    }
    out = std::move(pic);
    return true;
}

bool LevelPicture::Load(const std::string& path, LevelPicture& out, std::string& error) {
    // A 128 x 128 picture is at most a few hundred kilobytes, even uncompressed at 16 bits.
    std::string why;
    const std::optional<std::string> bytes = te::readFileBytes(path, size_t{4} << 20, &why);
    if (!bytes) {
        error = path + (why == "cannot be opened" ? std::string(": cannot open the file") : ": " + why);
        return false;
    }
    if (!Decode(bytes->data(), bytes->size(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace tessera
