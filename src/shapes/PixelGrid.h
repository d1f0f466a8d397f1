#pragma once
// A picture as plain colours, no file format: what the shape builder reads, and what a level
// picture decodes to.
#include <cstddef>
#include <vector>

#include "engine/math/Color.h"

namespace tessera {

struct PixelGrid {
    int width = 0;
    int height = 0;
    /// width * height colours, row-major, row 0 = the bottom row.
    std::vector<te::Color> pixels;

    /// Colour at column x, row y (y = 0 is the bottom row).
    const te::Color& at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

}  // namespace tessera
