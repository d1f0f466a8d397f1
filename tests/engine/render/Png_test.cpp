/*
 * Writes small pictures as PNG and reads them back, then feeds the codec broken input, which must
 * come back as a failed result.
 */
#include "engine/render/Png.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/TempDir.h"

using namespace te;

TEST(Png, RoundTripsWithAndWithoutAlpha) {
    Picture img(3, 2);
    // Two opposite corners are set, so swapped rows or columns would show.
    img.setPixel(0, 0, Color(1, 0, 0, 1));
    img.setPixel(2, 1, Color(0, 0, 1, 0.5f));
    te::testing::TempDir dir;
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "rgba" : "rgb");
        std::string path = (dir / (alpha ? "a.png" : "b.png")).string();
        ASSERT_TRUE(Png::write(path, img, alpha));
        auto back = Png::read(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 3);
        EXPECT_EQ(back->height, 2);
        EXPECT_EQ(back->pixel(0, 0), Color(1, 0, 0, 1)) << "row 0 is the top";
        EXPECT_EQ(back->pixel(2, 1).b, 1.0f);
        // Alpha 0.5 is 127.5 of 255 and is stored as 128, so it reads back as about 0.502. Without
        // an alpha channel it reads as 1.
        EXPECT_FLOAT_EQ(back->pixel(2, 1).a, alpha ? 128 / 255.0f : 1.0f);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
}

TEST(Png, BadInputFails) {
    LogCapture log;
    te::testing::TempDir dir;
    EXPECT_FALSE(Png::decode({}));
    EXPECT_FALSE(Png::decode({0x89, 'P', 'N', 'G', 1, 2, 3}));
    EXPECT_FALSE(Png::read((dir / "missing.png").string()));
    EXPECT_TRUE(Png::encode(Picture()).empty());
    // The parent folders do not exist and are not made for the caller; the log must name the path.
    EXPECT_FALSE(Png::write((dir / "no" / "such" / "x.png").string(), Picture(2, 2)));
    EXPECT_TRUE(log.contains("no/such"));
}
