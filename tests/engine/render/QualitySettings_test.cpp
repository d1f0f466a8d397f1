#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"

using namespace te;

namespace {

constexpr int kW = 96, kH = 96;

// A camera looking straight down at the origin, drawing offscreen; skips without offscreen GL.
class QualityRender : public ::testing::Test {
protected:
    void SetUp() override {
        m_ctx = OffscreenContext::create(kW, kH);
        if (!m_ctx) GTEST_SKIP() << "no offscreen OpenGL here";
        Screen::setSize(kW, kH);
        auto& go = runner.scene().createObject("Main Camera");
        go.transform().setPosition({0, 10, 0});
        go.transform().setEulerAngles({90, 0, 0});
        cam = &go.addComponent<Camera>();
        cam->clearFlags = Camera::ClearFlags::SolidColor;
        cam->backgroundColor = Color(0, 0, 0, 1);
    }
    void TearDown() override { QualitySettings::reset(); }
    MeshRenderer& box(Vector3 p, Vector3 scale, const char* shader, Vector3 euler = {0, 0, 0}) {
        auto& go = runner.scene().createObject("box");
        go.transform().setPosition(p);
        go.transform().setLocalScale(scale);
        go.transform().setEulerAngles(euler);
        auto m = Material::create(shader);
        m->setColor(Color::white());
        return go.addComponent<MeshRenderer>(Mesh::cube(), m);
    }
    Picture frame() {
        runner.step();
        return FrameCapture::read(kW, kH);
    }
    // Pixels that are neither the background nor the cube: what smoothing leaves on an edge.
    static int inBetween(const Picture& p) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const float v = p.pixel(x, y).r;
                n += v > 0.05f && v < 0.95f;
            }
        return n;
    }

    // Declared first so that it goes last: the scene's GL objects are deleted while it is current.
    std::unique_ptr<OffscreenContext> m_ctx;
    SceneRunner runner;
    Camera* cam = nullptr;
};

TEST_F(QualityRender, AntiAliasingAndALowerResolutionSoftenEdges) {
    box({0, 0, 0}, {3, 3, 3}, "Tessera/Unlit", {0, 30, 0});
    const int sharp = inBetween(frame());
    EXPECT_EQ(sharp, 0) << "without smoothing every pixel is background or cube";

    QualitySettings::setAntiAliasing(4);
    EXPECT_GT(inBetween(frame()), 20) << "multisampling blends the edge pixels";

    QualitySettings::setAntiAliasing(0);
    QualitySettings::setRenderResolution(kW / 4, kH / 4);
    int w = 0, h = 0;
    RenderSystem::sceneSize(kW, kH, w, h);
    EXPECT_EQ(w, kW / 4);
    EXPECT_EQ(h, kH / 4);
    EXPECT_GT(inBetween(frame()), 20) << "a quarter-size picture scaled up is blurred along the edges";

    QualitySettings::setRenderResolution(0, 0);
    EXPECT_EQ(inBetween(frame()), 0);

    // The pass over the picture blends the stairs of the slanted edges only: the middle of the
    // cube and the background far from it keep their colours.
    QualitySettings::setEdgeSmoothing(true);
    const Picture smooth = frame();
    EXPECT_GT(inBetween(smooth), 20) << "edge smoothing blends the edge pixels";
    EXPECT_EQ(smooth.pixel(kW / 2, kH / 2).r, 1.0f);
    EXPECT_EQ(smooth.pixel(2, 2).r, 0.0f);
    QualitySettings::setAntiAliasing(4);
    EXPECT_GT(inBetween(frame()), 20) << "with multisampling as well, the multisampled picture shows";
}

// A scene rendered smaller than the window (a high-density display) is smoothed at its own size and
// then scaled up: the picture must fill the window where the plain scaled-up one does, with its
// edges blended, and at a whole ratio each texel stays one block of window pixels.
TEST_F(QualityRender, EdgeSmoothingOfASmallerSceneFillsTheWindow) {
    MeshRenderer& cube = box({0, 0, 0}, {3, 3, 3}, "Tessera/Unlit", {0, 30, 0});
    for (const int size : {kW / 2, kW * 2 / 3}) {
        SCOPED_TRACE(size);
        QualitySettings::setRenderResolution(size, size);
        QualitySettings::setEdgeSmoothing(false);
        const Picture plain = frame();
        // A frame without the cube in between: what stays in the window must not pass for the picture.
        cube.gameObject().setActive(false);
        frame();
        cube.gameObject().setActive(true);
        QualitySettings::setEdgeSmoothing(true);
        const Picture smooth = frame();
        int close = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) close += std::abs(smooth.pixel(x, y).r - plain.pixel(x, y).r) < 0.3f;
        EXPECT_GT(close, kW * kH * 95 / 100) << "the smoothed picture is not where the scaled-up one is";
        EXPECT_GT(inBetween(smooth), 20) << "the edges are not blended";
        EXPECT_EQ(smooth.pixel(kW / 2, kH / 2).r, 1.0f);
        EXPECT_EQ(smooth.pixel(2, 2).r, 0.0f);
        EXPECT_EQ(smooth.pixel(kW - 3, kH - 3).r, 0.0f);
        if (kW % size != 0) continue;
        int uneven = 0;
        for (int y = 0; y < kH; y += 2)
            for (int x = 0; x < kW; x += 2) {
                const float v = smooth.pixel(x, y).r;
                uneven += smooth.pixel(x + 1, y).r != v || smooth.pixel(x, y + 1).r != v || smooth.pixel(x + 1, y + 1).r != v;
            }
        EXPECT_EQ(uneven, 0) << "at twice the size each texel is a 2 x 2 block";
    }
}

// Only where geometry lands can there be edges, so the smoothing of a smaller scene covers just
// that part: a cube anywhere in view must still come out blended, while objects out of view or
// behind the camera must not break it.
TEST_F(QualityRender, EdgeSmoothingReachesEveryCubeInView) {
    const Vector3 spots[] = {{-4.2f, 0, -4.2f}, {4.2f, 0, 4.2f}, {4.2f, 0, -4.2f}, {-4.2f, 0, 4.2f}, {0, 0, 0}};
    for (const Vector3& p : spots) box(p, {1.2f, 1.2f, 1.2f}, "Tessera/Unlit", {0, 30, 0});
    box({5000, 5000, 0}, {1, 1, 1}, "Tessera/Unlit");
    box({0, 20, 0}, {1, 1, 1}, "Tessera/Unlit");  // behind the camera
    QualitySettings::setRenderResolution(kW / 2, kH / 2);
    QualitySettings::setEdgeSmoothing(true);
    const Picture smooth = frame();
    for (const Vector3& p : spots) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.z);
        const Vector3 sp = cam->worldToScreenPoint(p, kW, kH);
        const int cx = static_cast<int>(sp.x), cy = kH - 1 - static_cast<int>(sp.y);
        ASSERT_TRUE(cx > 8 && cx < kW - 8 && cy > 8 && cy < kH - 8) << "the cube lies in view";
        int blended = 0;
        for (int y = cy - 8; y <= cy + 8; ++y)
            for (int x = cx - 8; x <= cx + 8; ++x) {
                const float v = smooth.pixel(x, y).r;
                blended += v > 0.05f && v < 0.95f;
            }
        EXPECT_GT(blended, 4) << "the cube's edges are not blended";
    }
}

TEST_F(QualityRender, TheLightCastsShadowsOnlyWhenItsShadowsAreOn) {
    box({0, -0.5f, 0}, {12, 0.2f, 12}, "Tessera/Lit");  // the floor
    MeshRenderer& caster = box({0, 1.5f, 0}, {1.5f, 1.5f, 1.5f}, "Tessera/Lit");
    auto& lightGo = runner.scene().createObject("light");
    Light& light = lightGo.addComponent<Light>();
    light.direction = {1, 1, 0};  // from the +x side: the shadow falls towards -x
    light.shadowStrength = 0.5f;
    const Vector3 s = cam->worldToScreenPoint({-2, -0.4f, 0}, kW, kH);
    const Vector3 lit = cam->worldToScreenPoint({3, -0.4f, 0}, kW, kH);
    auto at = [](const Picture& p, const Vector3& sp) {
        return p.pixel(static_cast<int>(sp.x), kH - 1 - static_cast<int>(sp.y)).r;
    };

    const Picture off = frame();
    EXPECT_NEAR(at(off, s), at(off, lit), 0.02f) << "without shadows the floor is lit alike";
    // Objects kept far out of view (templates, preview models) must not spread the map thin.
    box({5000, 5000, 0}, {1, 1, 1}, "Tessera/Lit");
    box({0, -80, -400}, {1, 1, 1}, "Tessera/Lit");
    for (const LightShadows kind : {LightShadows::Hard, LightShadows::Soft}) {
        light.shadows = kind;
        const Picture on = frame();
        EXPECT_LT(at(on, s), at(on, lit) * 0.8f) << "the floor beside the cube lies in its shadow";
        EXPECT_NEAR(at(on, lit), at(off, lit), 0.02f) << "the open floor stays as bright";
    }
    // A material that casts no shadows leaves the floor lit.
    caster.sharedMaterial()->castShadows = false;
    const Picture none = frame();
    EXPECT_GT(at(none, s), at(none, lit) * 0.93f) << "the cube casts no shadow";
}

TEST(QualitySettings, AnisotropyFollowsTheMode) {
    QualitySettings::reset();
    EXPECT_EQ(QualitySettings::anisotropyFor(4), 4);
    QualitySettings::setAnisotropicFiltering(AnisotropicFiltering::Disable);
    EXPECT_EQ(QualitySettings::anisotropyFor(4), 1);
    QualitySettings::setAnisotropicFiltering(AnisotropicFiltering::ForceEnable);
    // ForceEnable raises a low level to 9 but does not lower a higher one, so 16 stays 16.
    EXPECT_EQ(QualitySettings::anisotropyFor(1), 9);
    EXPECT_EQ(QualitySettings::anisotropyFor(16), 16);
    // Read just before the change, since the version has to grow when a setting changes.
    const uint64_t v = QualitySettings::version();
    QualitySettings::setAntiAliasing(3);
    EXPECT_EQ(QualitySettings::antiAliasing(), 2) << "rounded down to a sample count";
    EXPECT_GT(QualitySettings::version(), v);
    // This test does not use the fixture, so it puts the static settings back itself.
    QualitySettings::reset();
}

}  // namespace

TEST(QualitySettings, ThePixelDensityLimitRendersAHighDensityScreenAtItsOwnSize) {
    // A 390 x 844 window whose drawable (the game's screen) has two device pixels per pixel.
    Screen::setSize(780, 1688);
    RenderContext::setLogicalSize(390, 844);
    struct Case {
        const char* name;
        float density;
        int renderW, renderH;  // render resolution in screen pixels (0: full)
        int w, h;
    } cases[] = {
        {"no limit draws every device pixel", 0, 0, 0, 780, 1688},
        {"one device pixel per screen pixel", 1, 0, 0, 390, 844},
        {"a limit above the density changes nothing", 3, 0, 0, 780, 1688},
        {"a lower render resolution still applies", 1, 390, 844, 390, 844},
        {"the smaller of the two wins", 2, 260, 562, 260, 562},
        {"the density limit under a larger render resolution", 1, 600, 1300, 390, 844},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QualitySettings::setMaxPixelDensity(c.density);
        QualitySettings::setRenderResolution(c.renderW, c.renderH);
        int w = 0, h = 0;
        RenderSystem::sceneSize(780, 1688, w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    QualitySettings::reset();
    RenderContext::setLogicalSize(0, 0);
}
