#pragma once
// A one-picture catalogue for the board benchmarks: a disc of opaque pixels on a clear ground, about
// 78 % holes and the rest solid cells.
#include <cmath>
#include <memory>

#include "level/LevelCatalog.h"

inline tessera::LevelPicture discPicture(int n) {
    tessera::LevelPicture p;
    p.width = p.height = n;
    const float c = (n - 1) / 2.0f, r = n / 2.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            p.pixels.push_back(std::hypot(x - c, y - c) < r ? te::Color(0.9f, 0.3f, 0.2f, 1)
                                                            : te::Color(0, 0, 0, 0));
    return p;
}

inline std::shared_ptr<tessera::LevelCatalog> discCatalog(int n) {
    auto cat = std::make_shared<tessera::LevelCatalog>();
    cat->finalPathList = {"disc"};
    cat->levelList = {0};
    cat->pictures = {discPicture(n)};
    return cat;
}
