/*
 * Checks the PNG loader behind the level boards: row order, colour types and bit depths, the size
 * limit, and what a failed load leaves behind. Fixture pictures from the source tree cover the
 * formats, while size and checksum cases are built in memory from the engine's encoder and written
 * to a temporary folder. Failures must return false with an error text and leave the output
 * picture as it was.
 */
#include "level/LevelPicture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/FileBytes.h"
#include "engine/render/Png.h"
#include "support/TempDir.h"

using namespace tessera;

namespace {

std::string fixture(const char* name) {
    return std::string(TESSERA_SOURCE_DIR) + "/tests/data/" + name;
}

// Uses EXPECT because ASSERT can't return from a function with a result. After a failed load the
// picture still comes back, so callers that read pixels first assert its size.
LevelPicture load(const char* name) {
    LevelPicture p;
    std::string error;
    EXPECT_TRUE(LevelPicture::Load(fixture(name), p, error)) << error;
    return p;
}

// The tolerance is finer than one 16-bit step (1/65535, about 0.000015), so a channel cut down to
// 8 bits is still noticed: 32768/65535 would become 128/255, off by about 0.002.
void expectColor(const te::Color& got, const te::Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-6f);
    EXPECT_NEAR(got.g, want.g, 1e-6f);
    EXPECT_NEAR(got.b, want.b, 1e-6f);
    EXPECT_NEAR(got.a, want.a, 1e-6f);
}

// PNG stores the top row first, so the loader has to flip rows; without the flip, (0, 0) would
// read red instead of blue.
TEST(LevelPicture, RowZeroIsTheBottomRow) {
    const LevelPicture p = load("two_by_two.png");  // top row red, green; bottom row blue, white
    ASSERT_EQ(p.width, 2);
    ASSERT_EQ(p.height, 2);
    expectColor(p.GetPixel(0, 0), te::Color(0, 0, 1, 1));
    expectColor(p.GetPixel(1, 0), te::Color(1, 1, 1, 1));
    expectColor(p.GetPixel(0, 1), te::Color(1, 0, 0, 1));
    expectColor(p.GetPixel(1, 1), te::Color(0, 1, 0, 1));
}

TEST(LevelPicture, EveryColourTypeAndDepth) {
    struct Px {
        int x, y;
        te::Color c;
    };
    // Expected pixels use the flipped rows: in the two-row palette picture the top row is y = 1.
    // Clear pixels are compared by colour as well, so red with alpha 0 must keep its red.
    struct Case {
        const char* file;
        int w, h;
        std::vector<Px> px;
    } cases[] = {
        {"one_red.png", 1, 1, {{0, 0, {1, 0, 0, 1}}}},
        {"four_by_three.png",
         4,
         3,
         {{3, 2, {10 / 255.f, 20 / 255.f, 30 / 255.f, 1 / 255.f}},
          {1, 0, {90 / 255.f, 90 / 255.f, 90 / 255.f, 0}},
          {2, 1, {200 / 255.f, 100 / 255.f, 50 / 255.f, 128 / 255.f}}}},
        // palette: top row indices 0 1 2, bottom 3 0 1; entry 0 clear, entry 1 half transparent
        {"palette.png",
         3,
         2,
         {{0, 1, {1, 0, 0, 0}}, {1, 1, {0, 1, 0, 128 / 255.f}}, {2, 1, {0, 0, 1, 1}}, {0, 0, {1, 1, 1, 1}}}},
        {"rgba16.png", 2, 1, {{0, 0, {1, 32768 / 65535.f, 1 / 65535.f, 1}}, {1, 0, {0, 0, 0, 0}}}},
        {"gray1.png", 3, 2, {{0, 1, {1, 1, 1, 1}}, {1, 1, {0, 0, 0, 1}}, {1, 0, {1, 1, 1, 1}}}},
        {"gray_alpha.png", 2, 1, {{0, 0, {0.2f, 0.2f, 0.2f, 1}}, {1, 0, {0.8f, 0.8f, 0.8f, 0}}}},
        {"rgb16_trns.png", 2, 1, {{0, 0, {0, 0, 0, 0}}, {1, 0, {1, 1, 1, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const LevelPicture p = load(c.file);
        // A wrong size ends the whole test here, before GetPixel is asked for a pixel outside the
        // picture.
        ASSERT_EQ(p.width, c.w);
        ASSERT_EQ(p.height, c.h);
        for (const auto& px : c.px) {
            SCOPED_TRACE(testing::Message() << "pixel " << px.x << "," << px.y);
            expectColor(p.GetPixel(px.x, px.y), px.c);
        }
    }
}

TEST(LevelPicture, UnreadableInputFailsWithoutTouchingOutput) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a png", "hello, this is text"},
        {"signature only", std::string("\x89PNG\r\n\x1a\n", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelPicture p;
        // A marker value: any write to the width before the failure would show in the check below.
        p.width = 7;
        std::string error;
        EXPECT_FALSE(LevelPicture::Decode(c.bytes.data(), c.bytes.size(), p, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(p.width, 7);
    }
    LevelPicture p;
    std::string error;
    EXPECT_FALSE(LevelPicture::Load(fixture("broken.png"), p, error));
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    // The error string still holds the text about broken.png, so looking for missing.png proves
    // that this call wrote its own message.
    EXPECT_FALSE(LevelPicture::Load(fixture("missing.png"), p, error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}

// The first picture has 12 pixels with alphas that include 0, 1/255 and 128/255; 6 of them are
// expected to count.
TEST(LevelPicture, OpaqueCountTreatsAnyAlphaAsOpaque) {
    EXPECT_EQ(load("four_by_three.png").OpaqueCount(), 6);
    EXPECT_EQ(load("all_clear.png").OpaqueCount(), 0);
}

}  // namespace

namespace {

// A PNG of w x h opaque pixels, written by the engine's encoder.
std::string pngOf(int w, int h) {
    te::Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, te::Color(0.2f, 0.4f, 0.6f, 1));
    te::testing::TempDir dir;
    const std::string file = (dir / "p.png").string();
    EXPECT_TRUE(te::Png::write(file, p));
    // A failed read gives an empty string, in which the IDAT search below finds nothing and stops
    // the test.
    return te::readFileBytes(file).value_or("");
}

}  // namespace

TEST(LevelPicture, RefusesPicturesPastTheLargestBoardOrWithADamagedImage) {
    // The last byte of the IDAT chunk's checksum, flipped: the pixels may still decompress.
    std::string damaged = pngOf(8, 8);
    const size_t idat = damaged.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // A PNG chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte checksum, so
    // the length sits just before the type. The uint8_t casts keep bytes above 127 from being
    // sign-extended. Bytes 0, 0, 1, 2 give 258.
    const uint32_t length = (uint32_t(uint8_t(damaged[idat - 4])) << 24) | (uint32_t(uint8_t(damaged[idat - 3])) << 16) |
                            (uint32_t(uint8_t(damaged[idat - 2])) << 8) | uint32_t(uint8_t(damaged[idat - 1]));
    // Skips the type (4) and the data (length) to the checksum's fourth byte: with a length of 20
    // that is idat + 27. The compressed data stays intact, so a loader has to compare the checksum
    // to refuse this file.
    damaged[idat + 4 + length + 3] ^= 0x5a;
    // The limit holds for each side and includes 128: 4 x 1024 is only 4096 cells, fewer than the
    // 16384 of the largest board, yet it is refused for its height.
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;  // empty: it loads
    } cases[] = {
        {"largest board", pngOf(128, 128), ""},
        {"one column too wide", pngOf(129, 8), "is 129 x 8 pixels; the largest board is 128 x 128 cells"},
        {"far too tall", pngOf(4, 1024), "is 4 x 1024 pixels; the largest board is 128 x 128 cells"},
        {"image data checksum", damaged, "not a readable PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        te::testing::TempDir dir;
        const std::string file = (dir / "level.png").string();
        // Binary mode keeps newline bytes inside the PNG from being translated on platforms that
        // do so.
        std::ofstream(file, std::ios::binary) << c.bytes;
        LevelPicture p;
        std::string error;
        EXPECT_EQ(LevelPicture::Load(file, p, error), c.error.empty()) << error;
        if (c.error.empty()) continue;
        EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << "the error names the file: " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Even when the size was read and quoted in the error, the refused picture must not carry
        // it.
        EXPECT_EQ(p.width, 0);
    }
}
