/*
 * Draws small scenes with real OpenGL into an offscreen target and checks the pixels, draw calls
 * and batches that result. The fixture makes the context first, then a camera in the runner's
 * scene; a test adds cubes, and frame() steps the runner once and reads the target back. Two tests
 * go through renderToImage instead, which returns a picture of its own size without needing a
 * frame. Pixel row 0 is the top of the picture.
 */
#include "engine/render/OffscreenContext.h"

#include <gtest/gtest.h>

#include "engine/core/SceneRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "support/TempDir.h"

using namespace te;

namespace {

constexpr int kW = 64, kH = 96;

// Draws a scene into an offscreen target; skips when this machine has no offscreen GL.
class OffscreenRender : public ::testing::Test {
protected:
    void SetUp() override {
        m_ctx = OffscreenContext::create(kW, kH);
        // Skipping here also keeps the test body from running, so tests can use cam without a null
        // check.
        if (!m_ctx)
            GTEST_SKIP() << "no offscreen OpenGL here (EGL surfaceless and SDL offscreen both failed)";
        auto& go = runner.scene().createObject("Main Camera");
        // The camera is left unrotated at z = -5, so a cube at the origin is 5 units ahead and a
        // larger z is farther away.
        go.transform().setPosition({0, 0, -5});
        cam = &go.addComponent<Camera>();
        cam->clearFlags = Camera::ClearFlags::Gradient;
        cam->gradientTop = Color(0, 0, 1, 1);
        cam->gradientBottom = Color(0, 1, 0, 1);
    }
    MeshRenderer& cubeAt(Vector3 p, std::shared_ptr<Material> m, float scale = 1) {
        auto& go = runner.scene().createObject("cube");
        go.transform().setPosition(p);
        go.transform().setLocalScale(Vector3(scale));
        return go.addComponent<MeshRenderer>(Mesh::cube(), std::move(m));
    }
    // The step must come first: the read returns what that step drew.
    Picture frame() {
        runner.step();
        return FrameCapture::read();
    }

    // Declared first so that it goes last: the scene's GL objects are deleted while it is current.
    std::unique_ptr<OffscreenContext> m_ctx;
    SceneRunner runner;
    Camera* cam = nullptr;
};

// Compares channel by channel, alpha included. The default 0.03 allows about 7 steps of 255.
bool near(const Color& a, const Color& b, float tol = 0.03f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

}  // namespace

TEST_F(OffscreenRender, GradientBackgroundAndLitCube) {
    auto red = Material::create("Tessera/Lit");
    red->setColor(Color::red());
    cubeAt({0, 0, 0}, red);
    Picture img = frame();
    ASSERT_EQ(img.width, kW);
    EXPECT_TRUE(near(img.pixel(0, 0), Color(0, 0, 1, 1), 0.05f)) << "top row is the top colour";
    EXPECT_TRUE(near(img.pixel(0, kH - 1), Color(0, 1, 0, 1), 0.05f)) << "bottom row is the bottom colour";
    // The centre pixel (32, 48) lies on the cube. Halfway down, the gradient would be about half
    // blue and half green, so near-zero green and blue show that the cube covers it. Red gets just
    // a lower bound because lighting sets its shade.
    Color c = img.pixel(kW / 2, kH / 2);
    EXPECT_GT(c.r, 0.4f);
    EXPECT_LT(c.g, 0.05f);
    EXPECT_LT(c.b, 0.05f);
}

TEST_F(OffscreenRender, DrawCallsDoNotGrowWithTheCubes) {
    auto mat = Material::create("Tessera/Lit");
    // The cubes of the first round stay, so the second round draws 410 and must still need two
    // calls.
    for (int n : {10, 400}) {
        SCOPED_TRACE(n);
        // Columns and rows run from -2 in steps of 0.2, twenty to a row: i = 25 lands at x = -1, y
        // = -1.8. The shared material is what lets the cubes form one batch.
        for (int i = 0; i < n; ++i) cubeAt({(i % 20) * 0.2f - 2, (i / 20) * 0.2f - 2, 4}, mat, 0.1f);
        frame();
        EXPECT_EQ(runner.scene().system<RenderSystem>().stats().drawCalls, 2) << "the gradient and one batch";
    }
}

TEST_F(OffscreenRender, VertexColoursShowPerHole) {
    auto mat = Material::create("Tessera/Unlit");
    const Color colours[] = {Color::red(), Color(0, 1, 1, 1)};
    // Each renderer needs colours of its own: if both used the same mesh data, the second
    // setColors would repaint the left cube too.
    cubeAt({-1.2f, 0, 0}, mat).mesh()->setColors(std::vector<Color>(24, colours[0]));
    cubeAt({1.2f, 0, 0}, mat).mesh()->setColors(std::vector<Color>(24, colours[1]));
    Picture img = frame();
    // Different vertex colours must not split the batch, as the material is the same.
    EXPECT_EQ(runner.scene().system<RenderSystem>().batches().size(), 1u);
    // x right is screen right.
    int left = kW / 2 - 14, right = kW / 2 + 14;
    EXPECT_TRUE(near(img.pixel(left, kH / 2), colours[0])) << "left cube";
    EXPECT_TRUE(near(img.pixel(right, kH / 2), colours[1])) << "right cube";
}

TEST_F(OffscreenRender, FogHidesFarGeometry) {
    auto mat = Material::create("Tessera/Unlit");
    cubeAt({0, 0, 0}, mat);
    // Fog is complete at distance 1 and the cube is more than 4 away, so it must turn fully
    // magenta, a colour found in neither the white cube nor the gradient.
    cam->fog = {true, Color(1, 0, 1, 1), 0.5f, 1.0f};
    Picture img = frame();
    EXPECT_TRUE(near(img.pixel(kW / 2, kH / 2), Color(1, 0, 1, 1)));
}

TEST_F(OffscreenRender, TextureTilingRepeatsTheGrid) {
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    // White around the quad keeps the background from counting as a dark line.
    cam->backgroundColor = Color::white();
    auto mat = Material::create("Tessera/Unlit");
    mat->setMainTexture(Texture::grid(16, 4, Color::black(), Color::white()));
    auto& quad = runner.scene().createObject("floor");
    quad.transform().setLocalScale({3, 3, 1});
    quad.addComponent<MeshRenderer>(Mesh::quad(), mat);
    auto darkRuns = [&] {
        Picture img = frame();
        // Some rows run along a line: take the row that crosses the most lines.
        int most = 0;
        for (int y = kH / 2 - 10; y <= kH / 2 + 10; ++y) {
            int runs = 0;
            bool dark = false;
            for (int x = 0; x < kW; ++x) {
                bool d = img.pixel(x, y).r < 0.5f;
                // Adds one where a dark stretch starts, not for each dark pixel: light, dark,
                // dark, light, dark counts 2.
                runs += d && !dark;
                dark = d;
            }
            most = std::max(most, runs);
        }
        return most;
    };
    int once = darkRuns();
    // Four repeats across the quad must give at least four dark runs in some row, against two at
    // most before.
    mat->setMainTextureScale({4, 4});
    int tiled = darkRuns();
    EXPECT_LE(once, 2);
    EXPECT_GE(tiled, 4);
}

TEST_F(OffscreenRender, RenderToImageKeepsAlphaAndPngWrites) {
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color::clear();
    cubeAt({0, 0, 0}, Material::create("Tessera/Unlit"));
    // The 40 x 40 size is independent of the 64 x 96 target, so (20, 20) below is the centre, on
    // the cube.
    Picture img = runner.scene().system<RenderSystem>().renderToImage(*cam, 40, 40);
    ASSERT_EQ(img.width, 40);
    EXPECT_EQ(img.pixel(0, 0).a, 0.0f);
    EXPECT_EQ(img.pixel(20, 20), Color::white());
    // Spelled out because the using directive makes te::testing visible beside googletest's
    // ::testing, and a bare testing would be ambiguous.
    te::testing::TempDir dir;
    std::string path = (dir / "1920Char0.png").string();
    ASSERT_TRUE(Png::write(path, img));
    auto back = Png::read(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, img.pixels);
}

// A preview is lit by the scene's light whether or not a frame was drawn before it (the tile
// capture takes its first picture before any frame), and by the same default in a scene with none.
TEST_F(OffscreenRender, RenderToImageIsLitTheSameBeforeAndAfterAFrame) {
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color::clear();
    cubeAt({0, 0, 0}, Material::create("Tessera/Lit"), 1.5f).transform().setEulerAngles({30, 40, 0});
    auto& rs = runner.scene().system<RenderSystem>();
    for (const bool lit : {false, true}) {
        SCOPED_TRACE(lit ? "a light from the side" : "no light");
        Light* light = nullptr;
        if (lit) {
            light = &runner.scene().createObject("light").addComponent<Light>();
            light->direction = {-1, 0.2f, -0.3f};
        }
        // No step has run since the light was added, so this picture has to find the light by
        // itself.
        const Picture first = rs.renderToImage(*cam, 40, 40);
        frame();
        const Picture later = rs.renderToImage(*cam, 40, 40);
        // Two empty pictures would compare equal and pass the next check.
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.pixels, later.pixels);
        if (light) light->gameObject().setActive(false);
        frame();
    }
}

TEST_F(OffscreenRender, OutlineShellSurroundsTheCube) {
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color::white();
    auto mat = Material::create("Tessera/Outline");
    mat->setColor(Color::red());
    mat->setColor("_OutlineColor", Color::blue());
    mat->setFloat("_OutlineWidth", 0.3f);
    cubeAt({0, 0, 0}, mat);
    Picture img = frame();
    // Scan from the left edge: background, then the outline, then the red cube.
    std::vector<char> seen;
    for (int x = 0; x < kW / 2; ++x) {
        Color c = img.pixel(x, kH / 2);
        // White has to be tested first, since its red of 1 would also satisfy the test for 'r'.
        char k = near(c, Color::white(), 0.1f) ? 'w'
                 : (c.b > 0.8f && c.r < 0.2f)  ? 'b'
                 : c.r > 0.4f                  ? 'r'
                                               : '?';
        // Repeats are folded, so "wwwbbrr" becomes "wbr". A pixel of an unexpected colour leaves a
        // '?' and fails the comparison.
        if (seen.empty() || seen.back() != k) seen.push_back(k);
    }
    EXPECT_EQ(std::string(seen.begin(), seen.end()), "wbr");
}
