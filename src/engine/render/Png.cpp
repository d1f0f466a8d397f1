/*
 * Converts between PNG data and RGBA pictures through libspng. Reading runs from read, which loads
 * the file's bytes, to decode, which applies the default limits, to decodePixels, which checks the
 * header before it allocates pixels. Writing runs from write to encode, and the finished bytes
 * then go to disk in one atomic step. Nothing is shared between calls: each makes its own codec
 * context, and failures come back as empty results or a failure code rather than as a partial
 * picture.
 */
#include "engine/render/Png.h"

#include <spng.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

namespace te {

namespace {
// Lets a unique_ptr own the C context, so every early return below releases it.
struct CtxDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

// PNG stores its integers most significant byte first: 00 00 01 02 reads as 258 on any host. Each
// byte is widened to unsigned before the shift, since a shift by 24 could otherwise reach the sign
// bit of an int.
uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Checks the checksum of every critical chunk (header, palette, image data, end) before decoding:
// the decoder does not check the last image-data chunk once its compressed stream has ended, so a
// damaged picture could otherwise be read. Ancillary chunks do not shape the pixels.
bool criticalChunksIntact(const void* data, size_t size, std::string& error) {
    const auto* b = static_cast<const unsigned char*>(data);
    size_t at = 8;  // the signature is the decoder's to judge
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes is
    // the smallest possible. This condition also keeps the subtraction below from wrapping under
    // zero.
    while (at + 12 <= size) {
        const uint32_t length = bigEndian(b + at);
        if (length > size - at - 12) return true;  // a cut file: the decoder reports it
        const unsigned char* type = b + at + 4;
        // The case of the first type letter carries the flag: 'I' of IHDR is 0x49, bit 0x20 clear,
        // so critical; 't' of tEXt is 0x74, bit set, so ancillary.
        const bool critical = (type[0] & 0x20) == 0;
        // The checksum covers the type and the data but not the length field, hence length + 4
        // bytes from the type; the stored value follows directly after them.
        if (critical && crc32(crc32(0L, Z_NULL, 0), type, length + 4) != bigEndian(type + 4 + length)) {
            error = "the checksum of its " + std::string(reinterpret_cast<const char*>(type), 4) +
                    " chunk does not match (a damaged file)";
            return false;
        }
        if (std::string_view(reinterpret_cast<const char*>(type), 4) == "IEND") break;
        // Steps over data and framing: the 13-byte header chunk at offset 8 leads to the next
        // chunk at 33.
        at += size_t{length} + 12;
    }
    return true;
}
}  // namespace

PngPixels Png::decodePixels(const void* data, size_t size, const PngLimits& limits, bool sixteenBit) {
    auto fail = [](PngPixels::Failure failure, std::string error) {
        PngPixels bad;
        bad.failure = failure;
        bad.error = std::move(error);
        return bad;
    };
    std::string damage;
    if (limits.checkCriticalChunks && size > 8 && !criticalChunksIntact(data, size, damage))
        return fail(PngPixels::Failure::Unreadable, std::move(damage));
    Ctx ctx(spng_ctx_new(0));
    if (!ctx) return fail(PngPixels::Failure::OutOfMemory, "out of memory");
    // Corrupt ancillary chunks do not matter for the pixels; a wrong checksum in a critical one does.
    if (limits.checkCriticalChunks) spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_USE);
    if (limits.maxSide) spng_set_image_limits(ctx.get(), limits.maxSide, limits.maxSide);
    if (limits.maxChunkSize || limits.maxChunkCache)
        spng_set_chunk_limits(ctx.get(), limits.maxChunkSize, limits.maxChunkCache);
    // From here rc keeps the first error and each later step runs only while it is 0, so checkSize
    // never sees an unread header and one test at the end reports any decoder failure.
    int rc = spng_set_png_buffer(ctx.get(), data, size);
    spng_ihdr ihdr{};
    if (rc == 0) rc = spng_get_ihdr(ctx.get(), &ihdr);
    if (rc == 0 && limits.checkSize) {
        // The decoder has checked that both sides fit in 31 bits.
        std::string refused = limits.checkSize(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
        if (!refused.empty()) return fail(PngPixels::Failure::Refused, std::move(refused));
    }
    PngPixels out;
    const spng_format fmt = sixteenBit ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    size_t outSize = 0;
    if (rc == 0) rc = spng_decoded_image_size(ctx.get(), fmt, &outSize);
    if (rc == 0) {
        if (sixteenBit) {
            // outSize counts bytes while the vector counts 16-bit samples: a 2x2 picture needs 32
            // bytes, so 16 elements.
            out.rgba16.resize(outSize / sizeof(uint16_t));
            rc = spng_decode_image(ctx.get(), out.rgba16.data(), outSize, fmt, SPNG_DECODE_TRNS);
        } else {
            out.rgba8.resize(outSize);
            rc = spng_decode_image(ctx.get(), out.rgba8.data(), outSize, fmt, SPNG_DECODE_TRNS);
        }
    }
    if (rc != 0) return fail(PngPixels::Failure::Unreadable, spng_strerror(rc));
    // The size is filled in only after the whole decode succeeded; a failed result stays 0x0.
    out.width = static_cast<int>(ihdr.width);
    out.height = static_cast<int>(ihdr.height);
    return out;
}

std::vector<uint8_t> Png::encode(const Picture& image, bool alpha) {
    // The cast makes the whole product size_t, so large sides do not overflow int. A 100x50
    // picture must hold exactly 20000 bytes.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::error("Png::encode: the picture is empty or its pixels do not match {}x{}", image.width,
                   image.height);
        return {};
    }
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    // Makes the encoder collect its output in memory; spng_get_png_buffer below depends on it.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(image.width);
    ihdr.height = static_cast<uint32_t>(image.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = alpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx.get(), &ihdr);
    std::vector<uint8_t> rgb;
    const void* data = image.pixels.data();
    size_t size = image.pixels.size();
    if (!alpha) {
        // Every four bytes become three: 16 bytes of a 2x2 picture shrink to 12.
        rgb.reserve(size / 4 * 3);
        for (size_t i = 0; i < size; i += 4)
            rgb.insert(rgb.end(), {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]});
        data = rgb.data();
        size = rgb.size();
    }
    // SPNG_FMT_PNG means the input already has the layout declared in the header, which is why RGB
    // output needs the repacked copy above. Finalizing also writes the end chunk.
    int err = spng_encode_image(ctx.get(), data, size, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (err) {
        Log::error("Png::encode: {}", spng_strerror(err));
        return {};
    }
    size_t len = 0;
    void* buf = spng_get_png_buffer(ctx.get(), &len, &err);
    if (!buf || err) {
        Log::error("Png::encode: {}", spng_strerror(err));
        return {};
    }
    // The buffer now belongs to the caller and came from malloc, so it is copied out and released
    // with free.
    std::vector<uint8_t> out(static_cast<uint8_t*>(buf), static_cast<uint8_t*>(buf) + len);
    std::free(buf);
    return out;
}

bool Png::write(const std::string& path, const Picture& image, bool alpha, std::string* error) {
    std::vector<uint8_t> bytes = encode(image, alpha);
    // An empty result is encode's only sign of failure, and it has already logged the cause; here
    // just the caller's message is added.
    if (bytes.empty()) {
        if (error) *error = "cannot encode the picture for '" + path + "'";
        return false;
    }
    // A lost picture costs nothing in a power cut: the folder is not flushed.
    const WriteResult written = writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), FolderSync::Skip);
    if (!written) {
        Log::error("Png::write: {}; check that the folder exists and is writable", written.error());
        if (error) *error = written.error();
        return false;
    }
    return true;
}

std::optional<Picture> Png::decode(const std::vector<uint8_t>& data) {
    if (data.empty()) return std::nullopt;
    // The default limits: a picture larger than they allow is refused rather than allocated (a
    // hostile header can claim anything).
    PngPixels px = decodePixels(data.data(), data.size(), PngLimits{});
    if (!px) return std::nullopt;
    Picture img(px.width, px.height);
    // The decoded bytes replace the picture's own storage, so their count must match what its
    // width and height call for.
    if (px.rgba8.size() != img.pixels.size()) return std::nullopt;
    img.pixels = std::move(px.rgba8);
    return img;
}

std::optional<Picture> Png::read(const std::string& path) {
    std::string why;
    const std::optional<std::string> bytes = readFileBytes(path, kMaxFileBytes, &why);
    if (!bytes) {
        Log::warning("picture '{}' {}", path, why);
        return std::nullopt;
    }
    return decode(std::vector<uint8_t>(bytes->begin(), bytes->end()));
}

}  // namespace te
