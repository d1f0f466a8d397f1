#include "engine/ui/UiRenderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <spng.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/NativeDialogs.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace te;

namespace {

constexpr int kW = 540, kH = 960;

struct Rgba {
    uint8_t r, g, b, a;
};

// The frame as drawn, rows from the bottom (GL's order).
std::vector<Rgba> readFrame() {
    std::vector<Rgba> px(static_cast<size_t>(kW) * kH);
    glBindFramebuffer(GL_FRAMEBUFFER, RenderContext::framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// Writes the frame as a PNG, top row first, for a person to look at.
void writePng(const std::vector<Rgba>& px, const std::string& path) {
    std::vector<uint8_t> rows(px.size() * 4);
    for (int y = 0; y < kH; ++y)
        std::memcpy(&rows[static_cast<size_t>(y) * kW * 4], &px[static_cast<size_t>(kH - 1 - y) * kW],
                    kW * 4);
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = kW, ihdr.height = kH, ihdr.bit_depth = 8, ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx, &ihdr);
    if (spng_encode_image(ctx, rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
        size_t size = 0;
        int err = 0;
        void* data = spng_get_png_buffer(ctx, &size, &err);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
        std::free(data);
    }
    spng_ctx_free(ctx);
}

}  // namespace

TEST(UiRenderer, DrawsLabelWithCoinAndProgressBarOverTheScene) {
    auto ctx = OffscreenContext::create(kW, kH);
    if (!ctx) GTEST_SKIP() << "no offscreen OpenGL here (EGL surfaceless and SDL offscreen both failed)";
    SceneRunner runner;
    Scene& scene = runner.scene();
    Screen::setSize(kW, kH);

    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& label = scene.createObject("Coins", &canvas.transform());
    label.addComponent<RectTransform>().place({0.5f, 1}, {500, 100}, {0, -40});
    auto& text = label.addComponent<Text>();
    text.setText("<sprite=0>1.5K coins");
    text.fontSize = 64;
    text.alignment = TextAlign::Center;
    GameObject& back = scene.createObject("Bar", &canvas.transform());
    back.addComponent<RectTransform>().place({0, 0}, {400, 30}, {70, 700});
    back.addComponent<Image>().color = Color(0.25f, 0.25f, 0.25f, 1);
    GameObject& fill = scene.createObject("Fill", &back.transform());
    fill.addComponent<RectTransform>().stretch();
    auto& bar = fill.addComponent<Image>();
    bar.color = Color(0.1f, 0.85f, 0.2f, 1);
    bar.type = Image::Type::Filled;
    bar.setFillAmount(0.6f);
    GameObject& wrapped = scene.createObject("Wrapped", &canvas.transform());
    wrapped.addComponent<RectTransform>().place({0.5f, 0.5f}, {300, 200}, {0, 100});
    auto& t2 = wrapped.addComponent<Text>();
    t2.setText("HOLD TO SPEED UP\nnext line");
    t2.fontSize = 40;
    t2.alignment = TextAlign::Center;
    // A masked window at (40, 80), 200 x 150, over a 300-high red tile that hangs out below it.
    GameObject& view = scene.createObject("View", &canvas.transform());
    view.addComponent<RectTransform>().place({0, 0}, {200, 150}, {40, 80});
    view.addComponent<RectMask>();
    GameObject& tile = scene.createObject("Tile", &view.transform());
    tile.addComponent<RectTransform>().place({0.5f, 1}, {180, 300});
    tile.addComponent<Image>().color = Color(0.9f, 0.1f, 0.1f, 1);
    NativeDialogs::showAlert("Sorry, video not available right now", "", {{"OK", nullptr}});

    glBindFramebuffer(GL_FRAMEBUFFER, RenderContext::framebuffer());
    glClearColor(0.2f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    runner.step();
    const std::vector<Rgba> px = readFrame();
    writePng(px, std::string(TESSERA_BINARY_DIR) + "/ui_offscreen.png");
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * kW + x]; };

    // The bar: filled (green) to 60 % of its width, the rest its dark background; both dimmed
    // by the alert's layer.
    const Rgba filled = at(70 + 120, 715), empty = at(70 + 320, 715), outside = at(30, 715);
    EXPECT_GT(filled.g, 2 * filled.r);
    EXPECT_LT(std::abs(empty.r - empty.g), 8);
    EXPECT_GT(outside.b, outside.r);  // the cleared scene shows through around it

    // The label's band holds gold coin pixels and white letter pixels.
    int gold = 0, white = 0;
    for (int y = kH - 140; y < kH - 40; ++y)
        for (int x = 20; x < kW - 20; ++x) {
            const Rgba p = at(x, y);
            if (p.r > 120 && p.g > 80 && p.b < 60) ++gold;
            if (p.r > 120 && p.g > 120 && p.b > 120) ++white;
        }
    EXPECT_GT(gold, 500);
    EXPECT_GT(white, 500);
    // The tile shows inside the window only.
    EXPECT_GT(at(130, 150).r, 2 * at(130, 150).b);
    EXPECT_GT(at(130, 60).b, at(130, 60).r);
    // The alert's panel is drawn above everything, near white, in the middle of the screen.
    const Rgba panel = at(kW / 2 - 150, kH / 2);
    EXPECT_GT(panel.r, 200);
}

// A browser may drop the page's GL context and give back an empty one. Every GL object the frame
// needs (programs, buffers, textures, the shadow map, the multisampled target, the font atlas and
// the sprites' textures) must then be made again from the scene, and the frame must come out as it
// was. Here the old context is destroyed outright and a new one made: nothing of the first survives.
TEST(UiRenderer, ANewContextDrawsTheSameFrameFromScratch) {
    auto ctx = OffscreenContext::create(kW, kH);
    if (!ctx) GTEST_SKIP() << "no offscreen OpenGL here (EGL surfaceless and SDL offscreen both failed)";
    QualitySettings::setAntiAliasing(4);
    SceneRunner runner;
    Scene& scene = runner.scene();
    Screen::setSize(kW, kH);

    GameObject& camera = scene.createObject("Main Camera");
    camera.transform().setPosition({0, 4, -6});
    camera.transform().setEulerAngles({35, 0, 0});
    auto& cam = camera.addComponent<Camera>();
    cam.clearFlags = Camera::ClearFlags::Gradient;
    cam.gradientTop = Color(0.2f, 0.3f, 0.9f, 1);
    cam.gradientBottom = Color(0.9f, 0.8f, 0.9f, 1);
    GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({60, 30, 0});
    sun.addComponent<Light>().shadows = LightShadows::Soft;
    auto floor = Material::create("Tessera/Lit");
    floor->setMainTexture(Texture::grid(16, 4, Color(0.3f, 0.3f, 0.3f, 1), Color::white()));
    GameObject& ground = scene.createObject("Ground");
    ground.transform().setLocalScale({8, 0.2f, 8});
    ground.addComponent<MeshRenderer>(Mesh::cube(), floor);
    auto red = Material::create("Tessera/Lit");
    red->setColor(Color::red());
    GameObject& cube = scene.createObject("Cube");
    cube.transform().setPosition({0, 1, 0});
    cube.addComponent<MeshRenderer>(Mesh::cube(), red);

    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& label = scene.createObject("Coins", &canvas.transform());
    label.addComponent<RectTransform>().place({0.5f, 1}, {500, 100}, {0, -40});
    auto& text = label.addComponent<Text>();
    text.setText("<sprite=0>LEVEL 12");
    text.fontSize = 64;
    text.alignment = TextAlign::Center;
    GameObject& bar = scene.createObject("Bar", &canvas.transform());
    bar.addComponent<RectTransform>().place({0, 0}, {400, 30}, {70, 700});
    bar.addComponent<Image>().color = Color(0.1f, 0.85f, 0.2f, 1);

    runner.step();
    const std::vector<Rgba> before = readFrame();
    size_t lit = 0;  // the frame is more than a cleared screen: the cube, its shadow and the label
    for (const Rgba& p : before) lit += p.r > 150 && p.g < 60 && p.b < 60;
    ASSERT_GT(lit, 1000u) << "no red cube in the first frame";

    ctx.reset();
    ctx = OffscreenContext::create(kW, kH);
    ASSERT_TRUE(ctx);
    runner.step();
    const std::vector<Rgba> after = readFrame();
    size_t differ = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const Rgba a = before[i], b = after[i];
        differ += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
    }
    if (differ) writePng(after, std::string(TESSERA_BINARY_DIR) + "/ui_new_context.png");
    EXPECT_EQ(differ, 0u) << "pixels differ after the context was replaced (ui_new_context.png)";
    QualitySettings::reset();
}
