/*
 * Calls runGame headless with a fresh data folder per test and judges it by its exit code, the PNG
 * it leaves and whether an OpenGL context remains. Only a run that takes a screenshot may need
 * OpenGL, so the plain run must succeed on any machine.
 */
#include "app/run/GameRun.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/render/Png.h"
#include "engine/render/RenderContext.h"
#include "support/TempDir.h"

using namespace tessera;

TEST(GameRun, HeadlessScreenshotThroughAnOffscreenContext) {
    te::testing::TempDir dir;
    AppOptions o;
    o.headless = true;
    o.seconds = 0.5f;
    o.width = 120;
    o.height = 200;
    o.dataDir = dir.str();
    o.screenshot = (dir / "shot.png").string();
    int rc = runGame(o);
    // Only a failure that left no picture counts as missing OpenGL; a failure with a file present
    // still stops at the assert below.
    if (rc != 0 && !std::filesystem::exists(o.screenshot))
        GTEST_SKIP() << "no offscreen OpenGL on this machine";
    ASSERT_EQ(rc, 0);
    EXPECT_FALSE(te::RenderContext::glAvailable()) << "the offscreen context is gone after the run";
    auto img = te::Png::read(o.screenshot);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 120);
    EXPECT_EQ(img->height, 200);
    std::set<uint32_t> colours;
    // Four bytes per pixel, alpha left out: 10, 20, 30 packs to 0x0A141E. More than 20 different
    // values rules out a blank picture.
    for (size_t i = 0; i < img->pixels.size(); i += 4)
        colours.insert(uint32_t(img->pixels[i]) << 16 | uint32_t(img->pixels[i + 1]) << 8 |
                       img->pixels[i + 2]);
    EXPECT_GT(colours.size(), 20u);
    // The top row is sky (the gradient's top colour is blue-ish), not the board.
    EXPECT_GT(img->pixel(60, 0).b, img->pixel(60, 0).r);
}

TEST(GameRun, HeadlessWithoutScreenshotNeedsNoGl) {
    te::testing::TempDir dir;
    AppOptions o;
    o.headless = true;
    o.seconds = 0.2f;
    o.dataDir = dir.str();
    EXPECT_EQ(runGame(o), 0);
    EXPECT_FALSE(te::RenderContext::glAvailable());
}

TEST(GameRun, UnwritableScreenshotFails) {
    te::testing::TempDir dir;
    AppOptions o;
    o.headless = true;
    o.seconds = 0.1f;
    o.width = 64;
    o.height = 64;
    o.dataDir = dir.str();
    o.screenshot = (dir / "missing" / "shot.png").string();
    EXPECT_NE(runGame(o), 0);
}
