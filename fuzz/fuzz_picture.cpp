// libFuzzer target: any bytes through the level-picture decoder must fail cleanly or give a picture
// whose size matches its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "level/LevelPicture.h"

using namespace tessera;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LevelPicture pic;
    std::string error;
    if (LevelPicture::Decode(data, size, pic, error)) {
        if (pic.width <= 0 || pic.height <= 0 || pic.width > LevelPicture::kMaxSide ||
            pic.pixels.size() != static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height))
            std::abort();
        for (const auto& c : pic.pixels)
            if (!(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1 && c.a >= 0 &&
                  c.a <= 1))
                std::abort();
        (void)pic.OpaqueCount();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
