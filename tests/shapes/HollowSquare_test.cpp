/*
 * Checks the layout of an eight-piece frame and the place of a mover after a set time, both with
 * the components' default sizes. The expected values are literal numbers, so a changed default
 * fails here even if the formulas still hold.
 */
#include "shapes/HollowSquare.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneRunner.h"
#include "shapes/RoundPath.h"

using namespace tessera;

namespace {

using te::Vector3;

TEST(HollowSquare, FramePiecesAndThickness) {
    te::Scene scene;
    auto& hs = scene.createObject("frame").addComponent<HollowSquare>();
    te::Transform* p[8];
    for (auto& t : p) t = &scene.createObject("piece").transform();
    hs.LeftBar = p[0], hs.RightBar = p[1], hs.TopBar = p[2], hs.BottomBar = p[3];
    hs.TopLeftArch = p[4], hs.TopRightArch = p[5], hs.BottomLeftArch = p[6], hs.BottomRightArch = p[7];
    hs.GenerateShape();  // W 4, H 8, t 1, d 1
    const Vector3 pos[8] = {{-4, 0, 0}, {4, 0, 0}, {0, 0, 6},   {0, 0, -6},
                            {-3, 0, 5}, {3, 0, 5}, {-3, 0, -5}, {3, 0, -5}};
    const Vector3 scale[8] = {{1, 1, 7}, {1, 1, 7}, {1, 1, 3}, {1, 1, 3},
                              {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i]->localPosition(), pos[i]);
        EXPECT_EQ(p[i]->localScale(), scale[i]);
    }
    hs.Thickness_Height = 3;
    // The new height goes into y on a bar but into z on an arch, so the bar ends at (1, 3, 7) and
    // the arch at (1, 1, 3).
    hs.AssignHeight();
    EXPECT_EQ(p[0]->localScale(), Vector3(1, 3, 7));
    EXPECT_EQ(p[4]->localScale(), Vector3(1, 1, 3));
    EXPECT_EQ(p[0]->localPosition(), pos[0]);
}

TEST(RoundPath, MovesAroundTheEllipse) {
    te::SceneRunner runner(0.25f);
    auto& rp = runner.scene().createObject("mover").addComponent<RoundPath>();
    // Four steps of 0.25 s make one second; the ellipse has half-axes 5 in x and 10 in y, centred
    // on y = 1.
    runner.step(4);  // one radian
    const Vector3 p = rp.transform().localPosition();
    EXPECT_NEAR(rp.currentAngle(), 1, 1e-5f);
    EXPECT_NEAR(p.x, 5 * std::cos(1.0f), 1e-4f);
    EXPECT_NEAR(p.y, 1 + 10 * std::sin(1.0f), 1e-4f);
    EXPECT_FLOAT_EQ(p.z, 0);
}

}  // namespace
