/*
 * Checks how renderers are grouped into batches and how cameras are chosen and project points, all
 * without a GL context. Board fills a scene with cubes that share one mesh and, unless told
 * otherwise, one material. prepareFrame() then builds the batches and statistics the tests
 * inspect, and it has to be called again after a change before the results are read. The camera
 * tests use a bare scene and compute their expected points from the field of view.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include "engine/core/SceneRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderContext.h"

using namespace te;

namespace {

// The scene owns the objects; renderers holds plain pointers to them in the order they were added,
// so an entry is usable only while its object lives.
struct Board {
    SceneRunner runner;
    std::shared_ptr<Mesh> cube = Mesh::cube();
    std::shared_ptr<Material> mat = Material::create("Tessera/Lit");
    std::vector<MeshRenderer*> renderers;

    MeshRenderer& add(std::shared_ptr<Material> m = nullptr) {
        auto& go = runner.scene().createObject("cube" + std::to_string(renderers.size()));
        // Spaces the cubes one unit apart along x by their index, which lets a test recognise an
        // instance by its position.
        go.transform().setPosition(Vector3(float(renderers.size()), 0, 0));
        auto& r = go.addComponent<MeshRenderer>(cube, m ? m : mat);
        renderers.push_back(&r);
        return r;
    }
    RenderSystem& rs() { return runner.scene().system<RenderSystem>(); }
};

// Adds up the instances over all batches, so a test can count what would be drawn without
// depending on how it was grouped.
int totalInstances(const RenderSystem& rs) {
    int n = 0;
    for (const auto& b : rs.batches()) n += b.count();
    return n;
}

}  // namespace

TEST(RenderSystem, OneBatchPerMeshAndMaterial) {
    Board b;
    for (int i = 0; i < 500; ++i) b.add();
    auto other = Material::create("Tessera/Unlit");
    for (int i = 0; i < 300; ++i) b.add(other);
    b.rs().prepareFrame();
    ASSERT_EQ(b.rs().batches().size(), 2u);
    // Batches are expected in the order their materials were first added: the shared one, then the
    // other.
    EXPECT_EQ(b.rs().batches()[0].count(), 500);
    EXPECT_EQ(b.rs().batches()[1].count(), 300);
    EXPECT_EQ(b.rs().stats().instances, 800);
    // The instance carries the object's world matrix: cube 7 sits at x = 7.
    const float* inst = &b.rs().batches()[0].instances[7 * RenderSystem::kFloatsPerInstance];
    // The matrix is stored column by column, so float 12 starts the fourth column, the
    // translation, and holds its x.
    EXPECT_FLOAT_EQ(inst[12], 7.0f);
}

TEST(RenderSystem, UniformlyColouredMeshCopiesShareOneBatch) {
    Board b;
    // Each hole has its own mesh copy in one colour, as a picture board does.
    for (int i = 0; i < 200; ++i) {
        auto& r = b.add();
        r.mesh()->setColors(std::vector<Color>(24, Color::FromBytes(uint8_t(i), 10, 200)));
    }
    // Two gradient meshes cannot share: their colours differ per vertex.
    for (int i = 0; i < 2; ++i) {
        auto& r = b.add();
        std::vector<Color> cols(24, Color::white());
        // One vertex of 24 differs, which is enough to rule out a single colour for the instance.
        cols[0] = Color::red();
        r.mesh()->setColors(cols);
    }
    b.rs().prepareFrame();
    // One batch for the 200 plain copies and one for each of the two gradient meshes.
    ASSERT_EQ(b.rs().batches().size(), 3u);
    const auto& holes = b.rs().batches()[0];
    EXPECT_TRUE(holes.perInstanceColor);
    EXPECT_EQ(holes.count(), 200);
    // The colour follows the 16 floats of the matrix. Instance 5 was given the bytes 5, 10 and
    // 200, so its red is 5/255.
    const float* colour = &holes.instances[5 * RenderSystem::kFloatsPerInstance + 16];
    EXPECT_FLOAT_EQ(colour[0], 5 / 255.0f);
    EXPECT_FALSE(b.rs().batches()[1].perInstanceColor);
}

TEST(RenderSystem, OnlyEnabledRenderersOfActiveObjectsDraw) {
    Board b;
    for (int i = 0; i < 6; ++i) b.add();
    b.renderers[0]->setEnabled(false);
    b.renderers[1]->gameObject().setActive(false);
    b.runner.scene().destroy(b.renderers[2]->gameObject());
    b.runner.step();  // the destroy takes effect at the end of the frame
    // A renderer without a material stays registered but has nothing to draw with.
    b.renderers[3]->setSharedMaterial(nullptr);
    b.rs().prepareFrame();
    // Cubes 4 and 5 are left to draw, while cube 3 still counts as registered. Turning 0 and 1
    // back on gives four; cube 2 is gone for good.
    EXPECT_EQ(totalInstances(b.rs()), 2);
    EXPECT_EQ(b.rs().stats().renderers, 3)
        << "registered: enabled and active ones, with or without a material";
    b.renderers[0]->setEnabled(true);
    b.renderers[1]->gameObject().setActive(true);
    b.rs().prepareFrame();
    EXPECT_EQ(totalInstances(b.rs()), 4);
}

TEST(RenderSystem, OwnMaterialSplitsTheBatchAndTheSharedOneReachesTheRest) {
    Board b;
    for (int i = 0; i < 4; ++i) b.add();
    // The first call to material() gives this renderer a copy of its own, so the red set here and
    // the green set on the shared material must not reach each other.
    auto& mine = b.renderers[0]->material();
    mine->setColor(Color::red());
    b.mat->setColor(Color::green());
    EXPECT_EQ(b.renderers[1]->sharedMaterial()->color(), Color::green());
    EXPECT_EQ(b.renderers[0]->material()->color(), Color::red()) << "the copy is made once";
    b.rs().prepareFrame();
    EXPECT_EQ(b.rs().batches().size(), 2u);
    // A batch whose last renderer left is dropped.
    b.renderers[0]->setEnabled(false);
    b.rs().prepareFrame();
    EXPECT_EQ(b.rs().batches().size(), 1u);
}

TEST(RenderSystem, NullBackendDrawsNothing) {
    // The zero counts below hold only without GL, so the test stops here if a context is current.
    ASSERT_FALSE(RenderContext::glAvailable());
    Board b;
    for (int i = 0; i < 10; ++i) b.add();
    auto& cam = b.runner.scene().createObject("Main Camera");
    cam.addComponent<Camera>();
    b.runner.step(3);
    EXPECT_EQ(b.rs().stats().drawCalls, 0);
    EXPECT_TRUE(b.rs().renderToImage(*cam.getComponent<Camera>(), 8, 8).empty());
}

TEST(Camera, MainCameraPrefersTheTagThenTheLowestDepth) {
    SceneRunner runner;
    auto& a = runner.scene().createObject("a").addComponent<Camera>();
    auto& b = runner.scene().createObject("b").addComponent<Camera>();
    a.depth = 5;
    b.depth = 1;
    EXPECT_EQ(Camera::main(), &b);
    a.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &a);
    // A disabled camera is passed over even though it has the tag, and the choice falls back to
    // depth.
    a.setEnabled(false);
    EXPECT_EQ(Camera::main(), &b);
}

TEST(Camera, WorldToScreenPointFollowsTheFrame) {
    SceneRunner runner;
    auto& go = runner.scene().createObject("cam");
    auto& cam = go.addComponent<Camera>();
    // With 90 degrees, half the view's height equals the distance, 10 units here. The 200 by 400
    // screen has aspect 0.5, so half the width is 5. A point at x = 2.5 is halfway to the right
    // edge: 100 + 50 = 150.
    cam.fieldOfView = 90;
    go.transform().setPosition({0, 0, -10});
    const int w = 200, h = 400;
    struct Case {
        const char* name;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {"ahead is the centre", {0, 0, 0}, {100, 200, 10}},
        {"up is up", {0, 10, 0}, {100, 400, 10}},            // 45 degrees up at 10 units: the top edge
        {"x right is right", {2.5f, 0, 0}, {150, 200, 10}},  // half width is 5 at aspect 0.5
        {"behind has a negative depth", {0, 0, -20}, {100, 200, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The origin is at the bottom left, and z is the distance along the view direction in
        // world units.
        Vector3 s = cam.worldToScreenPoint(c.world, w, h);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3);
    }
    // Turned to look along +x (yaw 90), a point on +x is ahead.
    go.transform().setEulerAngles({0, 90, 0});
    go.transform().setPosition({0, 0, 0});
    Vector3 s = cam.worldToScreenPoint({10, 0, 0}, w, h);
    EXPECT_NEAR(s.x, 100, 1e-3);
    EXPECT_NEAR(s.z, 10, 1e-3);
}
