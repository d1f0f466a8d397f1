/*
 * Converts pictures to and from PNG bytes in memory with libspng; the file functions are thin
 * layers over that. Writing encodes the whole image first and then replaces the file atomically,
 * so a failed encode never touches the disk. Reading loads the whole file and passes it to the
 * decoder, which checks the header and sizes before it fills any pixels. Encoding and writing log
 * their failures, while decoding and reading just return nothing.
 */
#include "engine/render/Png.h"

#include <spng.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

namespace te {

namespace {
// Frees the libspng context on every return path, including the early error ones.
struct CtxDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;
// Pictures beyond this are refused rather than allocated (a hostile header can claim anything).
constexpr uint32_t kMaxSide = 16384;
}  // namespace

std::vector<uint8_t> Png::encode(const Picture& image, bool alpha) {
    // The encoder reads width x height x 4 bytes, so a mismatched buffer is refused here. The cast
    // makes the product size_t and avoids int overflow.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::error("Png::encode: the picture is empty or its pixels do not match {}x{}", image.width,
                   image.height);
        return {};
    }
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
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
    // Packs RGBA into RGB by skipping each fourth byte: a 2x2 picture shrinks from 16 bytes to 12.
    // SPNG_FMT_PNG means the input already has the layout given in the header, so the buffer and
    // color_type must agree.
    if (!alpha) {
        rgb.reserve(size / 4 * 3);
        for (size_t i = 0; i < size; i += 4)
            rgb.insert(rgb.end(), {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]});
        data = rgb.data();
        size = rgb.size();
    }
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
    // The buffer now belongs to the caller and was allocated with malloc, so it is copied out and
    // then freed by hand.
    std::vector<uint8_t> out(static_cast<uint8_t*>(buf), static_cast<uint8_t*>(buf) + len);
    std::free(buf);
    return out;
}

bool Png::write(const std::string& path, const Picture& image, bool alpha) {
    std::vector<uint8_t> bytes = encode(image, alpha);
    // encode has already logged the reason.
    if (bytes.empty()) return false;
    // A lost picture costs nothing in a power cut: the folder is not flushed.
    const WriteResult written = writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), FolderSync::Skip);
    if (!written) {
        Log::error("Png::write: {}; check that the folder exists and is writable", written.error());
        return false;
    }
    return true;
}

std::optional<Picture> Png::decode(const std::vector<uint8_t>& data) {
    if (data.empty()) return std::nullopt;
    Ctx ctx(spng_ctx_new(0));
    // Set before the header is read, so an oversized picture fails at spng_get_ihdr, before its
    // pixels are allocated. At the limit a picture takes 16384 x 16384 x 4 bytes, which is 1 GiB.
    spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
    // libspng keeps this pointer without copying, so data has to outlive the decoding.
    spng_set_png_buffer(ctx.get(), data.data(), data.size());
    spng_ihdr ihdr{};
    if (spng_get_ihdr(ctx.get(), &ihdr)) return std::nullopt;
    size_t size = 0;
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) return std::nullopt;
    Picture img(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    // The decoder writes straight into the picture, so both sizes must agree first.
    if (size != img.pixels.size()) return std::nullopt;
    // SPNG_DECODE_TRNS turns a tRNS chunk into alpha; without it such pictures would come out
    // opaque.
    if (spng_decode_image(ctx.get(), img.pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
        return std::nullopt;
    return img;
}

// A file that cannot be opened and one that cannot be decoded give the same empty result, without
// a log line.
std::optional<Picture> Png::read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return decode(data);
}

}  // namespace te
