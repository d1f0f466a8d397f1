/*
 * Makes sprites from raw RGBA pixels, PNG data or a painted coin. loadPng() reads a file and hands
 * its bytes to decodePng(), which passes the pixels to fromPixels(), where the size is checked;
 * coin() ends there too. Failures come back as a null sprite, not as an exception thrown here.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "engine/core/FileBytes.h"

#include "engine/render/Png.h"

namespace te {

namespace {
std::atomic<uint64_t> g_nextSpriteId{0};
// A picture larger than this is refused rather than allocated (a damaged or hostile file).
constexpr uint32_t kMaxSide = 8192;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

// The increment comes first, so ids start at 1, and the atomic counter keeps them distinct across
// threads.
Sprite::Sprite(int w, int h, std::vector<uint8_t> px)
    : m_width(w), m_height(h), m_pixels(std::move(px)), m_id(++g_nextSpriteId) {}

std::shared_ptr<Sprite> Sprite::fromPixels(int width, int height, std::vector<uint8_t> rgba) {
    // The signs are tested before the cast, which would turn a negative side into a huge number. A
    // 2 x 2 picture needs exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return nullptr;
    return std::shared_ptr<Sprite>(new Sprite(width, height, std::move(rgba)));
}

Sprite::Load Sprite::loadPng(const std::string& path) {
    std::string why;
    const std::optional<std::string> bytes = readFileBytes(path, kMaxFileBytes, &why);
    if (!bytes) return {nullptr, "picture '" + path + "' " + why};
    return decodePng(bytes->data(), bytes->size(), path);
}

Sprite::Load Sprite::decodePng(const void* data, size_t size, const std::string& name) {
    PngLimits limits;
    limits.maxSide = kMaxSide;
    limits.maxChunkSize = size_t{1} << 24;
    limits.maxChunkCache = size_t{1} << 26;
    PngPixels px = Png::decodePixels(data, size, limits);
    // Running out of memory is reported apart from other failures, so the message does not blame
    // the file.
    if (px.failure == PngPixels::Failure::OutOfMemory)
        return {nullptr, "out of memory decoding '" + name + "'"};
    if (!px) return {nullptr, "picture '" + name + "' is not a readable PNG: " + px.error};
    return {fromPixels(px.width, px.height, std::move(px.rgba8)), {}};
}

// Overwrites a whole square of straight-alpha pixels; stride is in bytes, so the square can lie
// inside a wider atlas. The size must exceed 1, as r is 0 at 1.
void Sprite::paintCoin(uint8_t* rgba, int size, int stride) {
    const float c = (size - 1) * 0.5f;
    const float r = size * 0.5f - 0.5f;
    for (int y = 0; y < size; ++y) {
        uint8_t* row = rgba + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < size; ++x) {
            const float dx = (x - c) / r, dy = (y - c) / r;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Fades the rim over about one pixel: alpha is 0.5 at d = 1, and at size 64 (r = 31.5)
            // it is full up to d of about 0.984.
            const float alpha = clamp01((1.0f - d) * r + 0.5f);
            // Face, a darker rim, an engraved inner ring, and light from the top left.
            float cr = 1.0f, cg = 0.80f, cb = 0.16f;
            if (d > 0.80f || (d > 0.56f && d < 0.64f)) cr = 0.86f, cg = 0.56f, cb = 0.04f;
            // Strongest where dx + dy is negative, the top left: 0.35 there, 0.175 at the centre,
            // 0 at the bottom right rim.
            const float light = clamp01(0.5f - 0.45f * (dx + dy)) * 0.35f;
            cr = clamp01(cr + light), cg = clamp01(cg + light), cb = clamp01(cb + light * 0.6f);
            uint8_t* p = row + static_cast<ptrdiff_t>(x) * 4;
            p[0] = static_cast<uint8_t>(std::lround(cr * 255.0f));
            p[1] = static_cast<uint8_t>(std::lround(cg * 255.0f));
            p[2] = static_cast<uint8_t>(std::lround(cb * 255.0f));
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    }
}

std::shared_ptr<Sprite> Sprite::coin() {
    static const std::shared_ptr<Sprite> s = [] {
        constexpr int kSize = 64;
        std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4);
        paintCoin(px.data(), kSize, kSize * 4);
        return fromPixels(kSize, kSize, std::move(px));
    }();
    return s;
}

}  // namespace te
