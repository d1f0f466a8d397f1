/*
 * Encodes small pictures as PNG and decodes them again, through files on disk and through bytes in
 * memory. The failure cases expect an empty or false result, not an exception, and decodePixels
 * also reports the kind of failure and a message.
 */
#include "engine/render/Png.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/TempDir.h"

using namespace te;

TEST(Png, RoundTripsWithAndWithoutAlpha) {
    Picture img(3, 2);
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
        // 0.5 x 255 = 127.5 is stored as 128, hence 128 / 255. Written without alpha, the pixel
        // reads back opaque.
        EXPECT_FLOAT_EQ(back->pixel(2, 1).a, alpha ? 128 / 255.0f : 1.0f);
        // No temporary file may stay beside the finished one.
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
}

TEST(Png, BadInputFails) {
    LogCapture log;
    te::testing::TempDir dir;
    EXPECT_FALSE(Png::decode({}));
    // The signature is cut off after four bytes and followed by junk.
    EXPECT_FALSE(Png::decode({0x89, 'P', 'N', 'G', 1, 2, 3}));
    EXPECT_FALSE(Png::read((dir / "missing.png").string()));
    EXPECT_TRUE(Png::encode(Picture()).empty());
    // The folder does not exist; the write must fail and log the path, which the capture made at
    // the top picks up.
    EXPECT_FALSE(Png::write((dir / "no" / "such" / "x.png").string(), Picture(2, 2)));
    EXPECT_TRUE(log.contains("no/such"));
}

TEST(Png, DecodePixelsGivesEitherDepthAndAsksBeforeAllocating) {
    Picture img(2, 1);
    img.setPixel(0, 0, Color(1, 0, 0, 1));
    img.setPixel(1, 0, Color(0, 0, 0, 0));
    const std::vector<uint8_t> file = Png::encode(img);
    ASSERT_FALSE(file.empty());

    PngLimits limits;
    const PngPixels eight = Png::decodePixels(file.data(), file.size(), limits);
    ASSERT_TRUE(eight) << eight.error;
    EXPECT_EQ(eight.rgba8, img.pixels);
    EXPECT_TRUE(eight.rgba16.empty());
    const PngPixels sixteen = Png::decodePixels(file.data(), file.size(), limits, true);
    ASSERT_TRUE(sixteen) << sixteen.error;
    // Full 8-bit values widen to full 16-bit ones: 255 x 257 = 65535.
    EXPECT_EQ(sixteen.rgba16, (std::vector<uint16_t>{65535, 0, 0, 65535, 0, 0, 0, 0}));

    int askedW = 0, askedH = 0;
    // A non-empty string refuses the picture and becomes the error; the callback gets the size
    // before any pixels are produced.
    limits.checkSize = [&](int w, int h) {
        askedW = w, askedH = h;
        return std::string("too wide");
    };
    const PngPixels refused = Png::decodePixels(file.data(), file.size(), limits);
    EXPECT_EQ(refused.failure, PngPixels::Failure::Refused);
    EXPECT_EQ(refused.error, "too wide");
    EXPECT_TRUE(refused.rgba8.empty());
    EXPECT_EQ(askedW, 2);
    EXPECT_EQ(askedH, 1);

    // A flipped bit in the image data: the strict reader names the damaged chunk.
    std::vector<uint8_t> damaged = file;
    const std::string bytes(damaged.begin(), damaged.end());
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The chunk name takes 4 bytes, so this is the second data byte. The name, length and stored
    // checksum stay intact, and just the data stops matching.
    damaged[idat + 5] ^= 0x01;
    // Starting afresh drops the checkSize callback, which would otherwise refuse this file as "too
    // wide" too.
    limits = PngLimits{};
    limits.checkCriticalChunks = true;
    const PngPixels bad = Png::decodePixels(damaged.data(), damaged.size(), limits);
    EXPECT_EQ(bad.failure, PngPixels::Failure::Unreadable);
    EXPECT_EQ(bad.error, "the checksum of its IDAT chunk does not match (a damaged file)");
}
