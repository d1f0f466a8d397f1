#include "level/LevelPicture.h"

#include <spng.h>
#include <zlib.h>

#include <memory>
#include <string_view>
#include <optional>

#include "engine/core/FileBytes.h"

namespace {

uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Checks the checksum of every critical chunk (header, palette, image data, end) before decoding:
// the decoder does not check the last image-data chunk once its compressed stream has ended, so a
// damaged picture could otherwise be played. Ancillary chunks do not shape the board.
bool criticalChunksIntact(const void* data, size_t size, std::string& error) {
    const auto* b = static_cast<const unsigned char*>(data);
    size_t at = 8;  // the signature is the decoder's to judge
    while (at + 12 <= size) {
        const uint32_t length = bigEndian(b + at);
        if (length > size - at - 12) return true;  // a cut file: the decoder reports it
        const unsigned char* type = b + at + 4;
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && crc32(crc32(0L, Z_NULL, 0), type, length + 4) != bigEndian(type + 4 + length)) {
            error = "not a readable PNG: the checksum of its " + std::string(reinterpret_cast<const char*>(type), 4) +
                    " chunk does not match (a damaged file)";
            return false;
        }
        if (std::string_view(reinterpret_cast<const char*>(type), 4) == "IEND") break;
        at += size_t{length} + 12;
    }
    return true;
}

}  // namespace

int LevelPicture::OpaqueCount() const {
    int n = 0;
    for (const auto& c : pixels)
        if (c.a != 0.0f) ++n;
    return n;
}

bool LevelPicture::Decode(const void* data, size_t size, LevelPicture& out, std::string& error) {
    if (size > 8 && !criticalChunksIntact(data, size, error)) return false;
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) {
        error = "out of memory";
        return false;
    }
    // Corrupt ancillary chunks do not matter for the pixels; a wrong CRC in a critical chunk (the
    // header, palette and image data) does: such a picture is refused.
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_USE);
    spng_set_chunk_limits(ctx.get(), 1u << 20, 1u << 24);
    int rc = spng_set_png_buffer(ctx.get(), data, size);
    spng_ihdr ihdr{};
    if (rc == 0) rc = spng_get_ihdr(ctx.get(), &ihdr);
    if (rc == 0 && (ihdr.width > static_cast<uint32_t>(kMaxSide) || ihdr.height > static_cast<uint32_t>(kMaxSide))) {
        error = "is " + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) +
                " pixels; the largest board is " + std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) +
                " cells";
        return false;
    }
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
