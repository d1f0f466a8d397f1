/*
 * Checks the user interface's images at the level of the draw list, without opening a window or a
 * GL context, and the loading of sprites and fonts. The drawing tests build a canvas hierarchy,
 * ask UiSystem for its list and compare quads, batches, vertex positions and alpha. The loading
 * tests expect a null sprite or an error text naming the source when a file is missing, malformed
 * or too large.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/SceneRunner.h"
#include "engine/render/Png.h"
#include "engine/ui/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShowcase.h"
#include "engine/ui/UiSystem.h"
#include "support/TempDir.h"

using namespace te;

namespace {
// Starts inside out, so the first vertex sets both ends. A list without vertices leaves it that
// way, with minX above maxX.
struct Bounds {
    float minX = 1e9f, maxX = -1e9f;
};
Bounds boundsOf(const UiDrawList& d) {
    Bounds b;
    for (const UiVertex& v : d.vertices())
        b.minX = std::min(b.minX, v.position.x), b.maxX = std::max(b.maxX, v.position.x);
    return b;
}
}  // namespace

TEST(Image, FillAmountShowsThatShareOfTheWidth) {
    SceneRunner runner;
    Scene& scene = runner.scene();
    Screen::setSize(540, 960);
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& bar = scene.createObject("Progress", &canvas.transform());
    // The bar spans x = 70 to 470, being 400 wide; the expected edges below are measured from
    // that.
    bar.addComponent<RectTransform>().place({0, 0}, {400, 20}, {70, 900});
    auto& img = bar.addComponent<Image>();
    img.type = Image::Type::Filled;
    UiSystem& ui = scene.system<UiSystem>();

    struct Case {
        float fill;
        Image::FillOrigin origin;
        size_t quads;
        float minX, maxX;
    };
    // A fill of 0.25 from the left covers 100 of the 400 units, 70 to 170; 0.5 from the right
    // covers 200, 270 to 470. Values outside 0 to 1 are clamped. The order matters: the NaN row
    // expects the 0.5 set by the row before it.
    const Case cases[] = {
        {0.25f, Image::FillOrigin::Left, 1, 70, 170},
        {1.0f, Image::FillOrigin::Left, 1, 70, 470},
        {0.0f, Image::FillOrigin::Left, 0, 0, 0},
        {1.7f, Image::FillOrigin::Left, 1, 70, 470},
        {-0.5f, Image::FillOrigin::Left, 0, 0, 0},
        {0.5f, Image::FillOrigin::Right, 1, 270, 470},
        {std::nanf(""), Image::FillOrigin::Right, 1, 270, 470},  // ignored: the last value stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        img.setFillAmount(c.fill);
        img.fillOrigin = c.origin;
        const UiDrawList& d = ui.buildDrawList();
        ASSERT_EQ(d.quadCount(), c.quads);
        // Nothing is drawn at zero fill, so there are no vertices to measure.
        if (!c.quads) continue;
        const Bounds b = boundsOf(d);
        EXPECT_NEAR(b.minX, c.minX, 1e-3);
        EXPECT_NEAR(b.maxX, c.maxX, 1e-3);
    }
    // The NaN must not have been stored either.
    EXPECT_FLOAT_EQ(img.fillAmount(), 0.5f);
    img.type = Image::Type::Simple;
    EXPECT_NEAR(boundsOf(ui.buildDrawList()).maxX, 470, 1e-3);  // a simple image ignores the fill
}

TEST(Image, DrawOrderFollowsHierarchyAndAlphaMultipliesDown) {
    SceneRunner runner;
    Scene& scene = runner.scene();
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& back = scene.createObject("Back", &canvas.transform());
    back.addComponent<RectTransform>().stretch();
    back.addComponent<Image>().color = Color(0, 0, 1, 0.5f);
    GameObject& label = scene.createObject("Label", &back.transform());
    label.addComponent<RectTransform>().stretch();
    // The tag draws a coin inside the text, so this label makes three quads: the coin and two
    // digits.
    label.addComponent<Text>().setText("<sprite=0>12");
    GameObject& hidden = scene.createObject("Hidden", &canvas.transform());
    hidden.addComponent<Image>();
    hidden.setActive(false);
    auto sprite = Sprite::coin();
    GameObject& pic = scene.createObject("Picture", &canvas.transform());
    pic.addComponent<Image>().sprite = sprite;
    // Added after the children exist; the group must still apply to them when the list is built.
    back.addComponent<CanvasGroup>().alpha = 0.5f;

    const UiDrawList& d = scene.system<UiSystem>().buildDrawList();
    // Background, coin, two digits (atlas), then the sprite picture; the hidden image is skipped.
    ASSERT_EQ(d.quadCount(), 5u);
    // A batch ends where the texture changes. The background, coin and digits share the atlas,
    // marked by a null sprite, and the picture needs its own.
    ASSERT_EQ(d.batches().size(), 2u);
    EXPECT_EQ(d.batches()[0].sprite, nullptr);
    // Four quads at six indices each.
    EXPECT_EQ(d.batches()[0].count, 4u * 6u);
    EXPECT_EQ(d.batches()[1].sprite, sprite.get());
    EXPECT_FLOAT_EQ(d.vertices()[0].color.a, 0.25f);  // 0.5 colour x 0.5 group
    // Vertex 6 lies in the second quad. The label inherits the group's 0.5 but not the 0.5 of its
    // parent's image colour, or this would be 0.25.
    EXPECT_FLOAT_EQ(d.vertices()[6].color.a, 0.5f);   // the coin under the group
}

TEST(UiShowcase, BuildsAHudWhoseBarRuns) {
    SceneRunner runner(0.1f);
    GameObject& root = UiShowcase::build(runner.scene());
    // Ten steps of 0.1 s should bring the bar to about a quarter, within 0.03.
    runner.runFor(1.0f);
    Image* fill = runner.scene().find("Fill")->getComponent<Image>();
    EXPECT_NEAR(fill->fillAmount(), 0.25f, 0.03f);
    Text* coins = runner.scene().find("Coins")->getComponent<Text>();
    EXPECT_EQ(coins->layout().spriteCount(), 1);
    EXPECT_NE(root.getComponent<Canvas>(), nullptr);
}

TEST(Sprite, PngFilesLoadOrReportWhy) {
    const Sprite::Load missing = Sprite::loadPng("/nonexistent/pic.png");
    EXPECT_EQ(missing.sprite, nullptr);
    EXPECT_NE(missing.error.find("/nonexistent/pic.png"), std::string::npos);
    // A correct PNG signature with junk behind it, so the decoder cannot reject it on the
    // signature alone. sizeof also passes the literal's closing zero byte.
    const char junk[] = "\x89PNG\r\n\x1a\nnot really";
    const Sprite::Load bad = Sprite::decodePng(junk, sizeof junk, "junk");
    EXPECT_EQ(bad.sprite, nullptr);
    EXPECT_NE(bad.error.find("junk"), std::string::npos);
    // 2 x 2 pixels of 4 bytes need 16 bytes; one is missing.
    EXPECT_EQ(Sprite::fromPixels(2, 2, std::vector<uint8_t>(15)), nullptr);  // wrong size

    // The macro has to be a string literal, as it is joined to the path at compile time.
    const Sprite::Load ok = Sprite::loadPng(TESSERA_SOURCE_DIR "/tests/engine/ui/rgb2x2.png");
    ASSERT_NE(ok.sprite, nullptr) << ok.error;
    EXPECT_EQ(ok.sprite->width(), 2);
    EXPECT_EQ(ok.sprite->height(), 2);
    // Top row first, an RGB file comes out opaque.
    const std::vector<uint8_t> expect = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(ok.sprite->pixels(), expect);
}

// A picture or font past its cap is refused by name before it is held in memory: a file that
// never ends (a device) or a huge one costs no more than the cap.
TEST(Sprite, PictureAndFontFilesPastTheirCapAreRefusedByName) {
    te::testing::TempDir dir;
    const std::filesystem::path huge = dir / "huge.png";
    // The stream is a temporary, closed at the end of this statement, so the signature is on disk
    // before the file is resized.
    std::ofstream(huge, std::ios::binary) << "\x89PNG\r\n\x1a\n";
    // One byte past the cap is the smallest size that must be refused.
    std::filesystem::resize_file(huge, Sprite::kMaxFileBytes + 1);  // sparse: costs no disk
    struct Case {
        const char* loader;
        std::function<std::string(const std::string&)> load;  // the refusal; empty when it loaded
    } cases[] = {
        {"sprite", [](const std::string& p) { return Sprite::loadPng(p).error; }},
        {"font", [](const std::string& p) { return Font(p, p).error(); }},
    };
    for (const Case& c : cases) {
        // The first file has a size that could be checked up front. The device just keeps giving
        // bytes, so the cap has to hold during the read as well.
        for (const std::string& file : {huge.string(), std::string("/dev/zero")}) {
            SCOPED_TRACE(std::string(c.loader) + " " + file);
            const std::string error = c.load(file);
            // 16777216 is 16 x 1024 x 1024, and the message must quote the path exactly as it was
            // given.
            EXPECT_NE(error.find("'" + file + "' is larger than 16777216 bytes"), std::string::npos) << error;
        }
    }
    EXPECT_FALSE(Png::read(huge.string()));
    // This has to return with a failure; a read that waited for the end of the device would hang
    // the test.
    EXPECT_FALSE(Png::read("/dev/zero"));
}
