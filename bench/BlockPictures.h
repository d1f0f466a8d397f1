#pragma once
// A folder holding one square picture of `size` pixels whose `holes` opaque ones fill a centred
// block row by row, as tools/make_board_pictures.py draws it: a catalogue for the game's --catalog.
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/render/Png.h"
#include "engine/render/Texture.h"

inline std::string blockCatalog(int size, int holes) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tessera-bench-block-" + std::to_string(size) + "-" + std::to_string(holes));
    std::filesystem::create_directories(dir);
    te::Picture p(size, size);
    const int w = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(holes))));
    const int start = (size - w) / 2;
    int left = holes;
    // Rows from the top of the picture, as the script writes them.
    for (int z = start; z < start + w && left > 0; ++z)
        for (int x = start; x < start + w && left > 0; ++x, --left) {
            p.setPixel(x, z, te::Color(230 / 255.0f, 90 / 255.0f, 60 / 255.0f, 1));
        }
    te::Png::write((dir / "block.png").string(), p, true);
    return dir.string();
}

