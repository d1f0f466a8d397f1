#pragma once
// A level picture decoded to float colours, row 0 the bottom row (board rows run upwards).
#include <cstddef>
#include <string>

#include "shapes/PixelGrid.h"

namespace tessera {

class LevelPicture : public PixelGrid {
public:
    /// Largest side of a picture, in pixels, and so of a board, in cells: a larger board has more
    /// loose cubes than the physics and the frame can carry (256 x 256 already runs slower than
    /// real time), and a hostile header cannot make the decoder allocate more than this.
    static constexpr int kMaxSide = 128;

    /// Colour at column x, row y (y = 0 is the bottom row).
    const te::Color& GetPixel(int x, int y) const { return at(x, y); }
    /// Number of pixels whose alpha is not exactly 0.
    int OpaqueCount() const;

    /// Decodes a PNG of any colour type and bit depth (transparency chunk applied). On failure
    /// returns false, leaves `out` untouched and sets `error` to what went wrong.
    static bool Decode(const void* data, size_t size, LevelPicture& out, std::string& error);
    /// Reads and decodes a file; the error names the file.
    static bool Load(const std::string& path, LevelPicture& out, std::string& error);
};

}  // namespace tessera
