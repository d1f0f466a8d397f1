// The rounded rectangle paints its straight middle rows once and copies them: every pixel must be
// the one the distance to the shape gives, at every size and radius the screens use and at the edges
// of the shortcut (no radius, a pill, odd sizes).
#include "app/scene/UiArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Sprite.h"

using tessera::UiArt;

namespace {

// The shape's coverage of pixel (x, y), straight from its distance.
uint8_t coverage(int w, int h, int radius, int x, int y) {
    const float r = static_cast<float>(std::min({radius, w / 2, h / 2}));
    const float px = x + 0.5f, py = y + 0.5f, hw = w * 0.5f - 0.5f, hh = h * 0.5f - 0.5f;
    const float qx = std::abs(px - w * 0.5f) - (hw - r), qy = std::abs(py - h * 0.5f) - (hh - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    return static_cast<uint8_t>(std::lround(std::clamp(0.5f - d, 0.0f, 1.0f) * 255));
}

}  // namespace

TEST(UiArt, RoundRectHasTheShapesCoverageInEveryPixel) {
    struct Case {
        int w, h, radius;
    } const cases[] = {{520, 900, 40}, {228, 240, 26}, {190, 58, 29}, {300, 96, 48}, {31, 17, 0},
                       {40, 41, 20},   {7, 9, 3},      {64, 64, 1},   {10, 3, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " r" + std::to_string(c.radius));
        const auto sprite = UiArt::roundRect(c.w, c.h, c.radius);
        ASSERT_EQ(sprite->width(), c.w);
        ASSERT_EQ(sprite->height(), c.h);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const uint8_t* p = &sprite->pixels()[(static_cast<size_t>(y) * c.w + x) * 4];
                wrong +=
                    p[0] != 255 || p[1] != 255 || p[2] != 255 || p[3] != coverage(c.w, c.h, c.radius, x, y);
            }
        EXPECT_EQ(wrong, 0);
    }
}
