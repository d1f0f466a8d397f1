#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace te {

/// Limits and checks of one decode. The defaults suit a picture from anywhere; callers that read
/// their own files narrow them.
struct PngLimits {
    uint32_t maxSide = 16384;  ///< pixels; a larger header fails (0: libspng's own limit)
    size_t maxChunkSize = 0;   ///< bytes of one chunk (0: libspng's own limit)
    size_t maxChunkCache = 0;  ///< bytes of all ancillary chunks kept (0: libspng's own limit)
    /// Verifies the checksum of every critical chunk before decoding (the decoder skips the last
    /// image-data chunk's once its stream has ended) and ignores damaged ancillary chunks.
    bool checkCriticalChunks = false;
    /// Called with the header's size before any pixel is allocated; a non-empty answer refuses the
    /// picture with that message.
    std::function<std::string(int width, int height)> checkSize;
};

/// Pixels of a decoded PNG, RGBA, top row first; 8 or 16 bits a channel (16-bit samples in host order).
struct PngPixels {
    enum class Failure { None, OutOfMemory, Unreadable, Refused };
    int width = 0, height = 0;
    std::vector<uint8_t> rgba8;    ///< filled by an 8-bit decode
    std::vector<uint16_t> rgba16;  ///< filled by a 16-bit decode
    Failure failure = Failure::None;
    /// Why it failed: the decoder's own words for Unreadable, checkSize's answer for Refused.
    std::string error;
    explicit operator bool() const { return failure == Failure::None; }
};

/// PNG encoding and decoding of RGBA pictures (libspng): the one PNG codec of the program.
class Png {
public:
    /// Decodes PNG data of any colour type and bit depth (transparency chunk applied) into RGBA
    /// with 8 or 16 bits a channel.
    static PngPixels decodePixels(const void* data, size_t size, const PngLimits& limits,
                                  bool sixteenBit = false);
    /// Encodes the picture; with alpha false the file is RGB and the alpha channel is dropped.
    /// Empty on failure (logged).
    static std::vector<uint8_t> encode(const Picture& image, bool alpha = true);
    /// Writes the picture to `path` through a temporary file renamed into place; false on failure
    /// (logged, and said in `error`: "cannot write 'PATH': REASON").
    static bool write(const std::string& path, const Picture& image, bool alpha = true, std::string* error = nullptr);
    /// Decodes a PNG into RGBA8; nothing when the data is not a readable PNG.
    static std::optional<Picture> decode(const std::vector<uint8_t>& data);
    /// The largest file read() takes.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;
    /// Reads and decodes the PNG file at `path`; nothing (logged) when it is missing, past
    /// kMaxFileBytes or not a readable PNG.
    static std::optional<Picture> read(const std::string& path);
};

}  // namespace te
