#include "level/LevelPicture.h"

#include <spng.h>

#include <fstream>
#include <iterator>
#include <memory>

int LevelPicture::OpaqueCount() const {
    int n = 0;
    for (const auto& c : pixels)
        if (c.a != 0.0f) ++n;
    return n;
}

bool LevelPicture::Decode(const void* data, size_t size, LevelPicture& out, std::string& error) {
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) {
        error = "out of memory";
        return false;
    }
    // Corrupt ancillary chunks do not matter for the pixels; a wrong CRC in image data does.
    spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
    spng_set_chunk_limits(ctx.get(), 1u << 20, 1u << 24);
    int rc = spng_set_png_buffer(ctx.get(), data, size);
    spng_ihdr ihdr{};
    if (rc == 0) rc = spng_get_ihdr(ctx.get(), &ihdr);
    // 16 bits per channel keeps 16-bit pictures exact and 8-bit ones exact after scaling.
    size_t outSize = 0;
    if (rc == 0) rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA16, &outSize);
    std::vector<uint16_t> raw;
    if (rc == 0) {
        raw.resize(outSize / sizeof(uint16_t));
        rc = spng_decode_image(ctx.get(), raw.data(), outSize, SPNG_FMT_RGBA16, SPNG_DECODE_TRNS);
    }
    if (rc != 0) {
        error = std::string("not a readable PNG: ") + spng_strerror(rc);
        return false;
    }
    const int w = static_cast<int>(ihdr.width), h = static_cast<int>(ihdr.height);
    LevelPicture pic;
    pic.width = w;
    pic.height = h;
    pic.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int row = 0; row < h; ++row) {
        // PNG rows run top down; ours run bottom up.
        const uint16_t* src = raw.data() + static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w) * 4;
        te::Color* dst = pic.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x, src += 4) {
            // spng writes 16-bit samples in host order.
            dst[x] = te::Color(src[0] / 65535.0f, src[1] / 65535.0f, src[2] / 65535.0f, src[3] / 65535.0f);
        }
    }
    out = std::move(pic);
    return true;
}

bool LevelPicture::Load(const std::string& path, LevelPicture& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Decode(bytes.data(), bytes.size(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
