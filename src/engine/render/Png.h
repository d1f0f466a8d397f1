#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace te {

/// PNG encoding and decoding of RGBA8 pictures (libspng).
class Png {
public:
    /// Encodes the picture; with alpha false the file is RGB and the alpha channel is dropped.
    /// Empty on failure (logged).
    static std::vector<uint8_t> encode(const Picture& image, bool alpha = true);
    /// Writes the picture to `path` through a temporary file renamed into place; false on failure (logged).
    static bool write(const std::string& path, const Picture& image, bool alpha = true);
    /// Decodes a PNG into RGBA8; nothing when the data is not a readable PNG.
    static std::optional<Picture> decode(const std::vector<uint8_t>& data);
    static std::optional<Picture> read(const std::string& path);
};

}  // namespace te
