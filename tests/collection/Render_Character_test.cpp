/*
 * Photographs three cubes with Render_Character and checks the files it leaves in a temporary
 * folder. TakeIcon_Render starts a run that goes on over several frames, so runOnce steps the
 * scene until isCapturing turns false. File names join the screen height, "Char" and a number that
 * carries on from one run to the next.
 */
#include "collection/Render_Character.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "support/TempDir.h"

using namespace tessera;

namespace {

struct Capture {
    te::testing::TempDir dir;
    // Null where no offscreen OpenGL is available; the tests then skip their file checks. Declared
    // before the scene, the context also outlives it.
    std::unique_ptr<te::OffscreenContext> gl = te::OffscreenContext::create(64, 64);
    te::SceneRunner run{1.0f / 30.0f};
    Render_Character* rc = nullptr;
    std::vector<te::GameObject*> models;
    Capture() {
        // The height of 1920 goes into the file names only; the size of the pictures is set by the
        // capture fields below.
        te::Screen::setSize(1080, 1920);
        auto& camGo = run.scene().createObject("cam");
        camGo.transform().setPosition({0, 0, -4});
        auto& cam = camGo.addComponent<te::Camera>();
        cam.clearFlags = te::Camera::ClearFlags::SolidColor;
        // An alpha of 0 is what makes the area around the model transparent in off-screen
        // pictures.
        cam.backgroundColor = te::Color(0, 0, 0, 0);
        rc = &run.scene().createObject("Render_Character").addComponent<Render_Character>();
        rc->cam = &cam;
        rc->dataPath = dir.str();
        rc->captureWidth = rc->captureHeight = 64;
        for (int i = 0; i < 3; ++i) {
            auto& m = run.scene().createObject("model");
            auto mat = te::Material::create("Tessera/Lit");
            mat->setColor(te::Color(1, 0.3f * static_cast<float>(i), 0, 1));
            m.addComponent<te::MeshRenderer>(te::Mesh::cube(), mat);
            rc->characters.emplace_back(&m);
            models.push_back(&m);
        }
    }
    void runOnce() {
        rc->TakeIcon_Render();
        ASSERT_TRUE(run.runUntil([&] { return !rc->isCapturing(); }, 5));
    }
};

}  // namespace

TEST(Render_Character, ARunWritesOneNumberedPictureEachAndTheNextRunGoesOn) {
    Capture c;
    c.runOnce();
    EXPECT_EQ(c.rc->count(), 3);
    EXPECT_TRUE(c.models[2]->activeSelf()) << "the last model stays visible";
    EXPECT_FALSE(c.models[0]->activeSelf());
    if (!c.gl) GTEST_SKIP() << "no offscreen OpenGL here: names checked, files not";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::filesystem::exists(c.dir / ("1920Char" + std::to_string(i) + ".png")));
    c.runOnce();
    EXPECT_TRUE(std::filesystem::exists(c.dir / "1920Char3.png"));
    // The first run used numbers 0 to 2 and the second 3 to 5, so 6 comes next.
    EXPECT_EQ(c.rc->NextFileName(), (c.dir / "1920Char6.png").string());
    // Off-screen pictures keep the transparent background; the model itself is opaque.
    auto pic = te::Png::read((c.dir / "1920Char0.png").string());
    ASSERT_TRUE(pic);
    // The corner shows only background, while the centre falls on the cube, which stands at the
    // origin straight ahead of the camera.
    EXPECT_EQ(pic->pixel(0, 0).a, 0.0f);
    EXPECT_EQ(pic->pixel(32, 32).a, 1.0f);
}

TEST(Render_Character, ScreenPicturesHaveNoAlpha) {
    Capture c;
    if (!c.gl) GTEST_SKIP() << "no offscreen OpenGL here";
    c.rc->isTrans = false;
    // With isTrans off the picture is taken from the screen, so the screen is given the context's
    // size. The file name changes with it to 64Char0.
    te::Screen::setSize(64, 64);
    c.runOnce();
    c.run.step();
    auto pic = te::Png::read((c.dir / "64Char0.png").string());
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->pixel(0, 0).a, 1.0f) << "the transparent background is read without its alpha";
}
