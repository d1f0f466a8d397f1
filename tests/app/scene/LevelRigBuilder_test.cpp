#include "app/scene/LevelRigBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "collection/ThemeManager.h"
#include "collection/Theme_cls_new.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/render/RenderContext.h"
#include "level/Cell.h"
#include "level/Level_Creator.h"
#include "level/PlayerController.h"
#include "support/game/RealGame.h"

using namespace tessera;

namespace {

constexpr int kW = 540, kH = 960;
// The shipped themes: day, night and the four looks of the collection.
constexpr int kThemes = 6;

float luma(const te::Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The real game at level 1 in a theme, started by a tap, drawn offscreen.
struct LookGame : te::testing::RealGame {
    explicit LookGame(int theme) {
        // Only the frames that are looked at are drawn: software GL would dominate the test.
        te::RenderContext::setGlAvailable(false);
        runner->runFor(0.3f);
        // Chosen in the collection, as a player would.
        Theme_cls_new::ScurrentThemeSelected = theme;
        Theme_cls_new::instance->ApplyCharacter();
        runner->tap({270, 120});
        runner->runFor(1.5f);  // the tutorial goes 1 s after the first touch
    }
    te::Camera& camera() { return *refs.camera->getComponent<te::Camera>(); }
    // A hole filled as a cube leaves it: the fill material, shown, no longer taking cubes.
    void fill(Cell& hole) {
        hole.mr->setSharedMaterial(ThemeManager::instance->emptyCube_Mat);
        hole.mr->setEnabled(true);
        hole.bc->setEnabled(false);
    }
    // Mean luminance of the middle of a cell as drawn: the square a third of a cell wide around its
    // centre at the board's top, where a filled hole's top face lies.
    float cellLuma(const te::Picture& img, const Cell& c, te::Vector3 offset = {0, 0, 0}) {
        const te::Vector3 p = c.transform().position() + offset;
        const te::Vector3 centre(p.x, 0.5f * refs.level->solidCubeScale, p.z);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (float dx : {-0.17f, 0.17f})
            for (float dz : {-0.17f, 0.17f}) {
                const te::Vector3 s = camera().worldToScreenPoint(centre + te::Vector3(dx, 0, dz), kW, kH);
                x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
                y0 = std::min(y0, kH - s.y), y1 = std::max(y1, kH - s.y);
            }
        float sum = 0;
        int n = 0;
        for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x) {
                sum += luma(img.pixel(x, y));
                ++n;
            }
        return n ? sum / static_cast<float>(n) : -1;
    }
    void run(float seconds) {
        te::RenderContext::setGlAvailable(false);
        runner->runFor(seconds);
    }
    te::Picture shoot(const std::string& name) {
        te::RenderContext::setGlAvailable(true);
        runner->step();
        te::Picture img = te::FrameCapture::read(kW, kH);
        te::RenderContext::setGlAvailable(false);
        if (const char* keep = std::getenv("TESSERA_LOOK_SHOTS"))
            te::Png::write((std::filesystem::path(keep) / (name + ".png")).string(), img);
        return img;
    }
};

}  // namespace

TEST(LevelRigBuilder, AnOpenHoleNeverLooksFilledInAnyTheme) {
    auto gl = te::OffscreenContext::create(kW, kH);
    if (!gl) GTEST_SKIP() << "no offscreen OpenGL here";
    for (int theme = 0; theme < kThemes; ++theme) {
        SCOPED_TRACE(testing::Message() << "theme " << theme);
        LookGame g(theme);
        ASSERT_TRUE(g.ok());
        auto& holes = g.refs.level->emptyCubeList;
        ASSERT_GE(holes.size(), 6u);
        // Every other hole filled: each open one has filled ones of the same picture beside it. Few
        // enough that the highlight does not start.
        for (size_t i = 0; i < holes.size(); i += 3) g.fill(*holes[i]);
        const te::Picture img = g.shoot("holes_theme" + std::to_string(theme));
        for (size_t i = 0; i + 1 < holes.size(); i += 3) {
            const float filled = g.cellLuma(img, *holes[i]), open = g.cellLuma(img, *holes[i + 1]);
            SCOPED_TRACE(testing::Message() << "holes " << i << " and " << i + 1 << ": filled " << filled
                                            << ", open " << open);
            EXPECT_GE(std::abs(filled - open), 0.15f);
        }
    }
}

TEST(LevelRigBuilder, TheHighlightStandsOutFromBlackInEveryTheme) {
    auto gl = te::OffscreenContext::create(kW, kH);
    if (!gl) GTEST_SKIP() << "no offscreen OpenGL here";
    for (int theme = 0; theme < kThemes; ++theme) {
        SCOPED_TRACE(testing::Message() << "theme " << theme);
        LookGame g(theme);
        ASSERT_TRUE(g.ok());
        auto& holes = g.refs.level->emptyCubeList;
        Cell& hole = *holes[holes.size() / 2];
        g.refs.player->DoMagnetism();
        // The flash starts from black, then brightens to its colour and back.
        const te::Picture darkShot = g.shoot("flash_dark_theme" + std::to_string(theme));
        const float dark = g.cellLuma(darkShot, hole);
        // A solid cell of the board two rows beyond the hole (the arrow's rows are all inside).
        const float board = g.cellLuma(darkShot, hole, {0, 0, 2});
        g.run(0.3f);
        const float bright = g.cellLuma(g.shoot("flash_bright_theme" + std::to_string(theme)), hole);
        SCOPED_TRACE(testing::Message() << "board " << board << ", dark " << dark << ", bright " << bright);
        EXPECT_LT(dark, 0.05f);
        EXPECT_GE(board - dark, 0.15f) << "the dark end stands out from the board";
        EXPECT_GE(bright - dark, 0.5f) << "the flash is a strong pulse";
    }
}
