#include "shapes/GradientVerts.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "shapes/QuadVertex.h"
#include "shapes/_3Color_Gradient.h"

namespace {

using te::Color;

te::GameObject& withMesh(te::Scene& scene, const char* name, std::shared_ptr<te::Mesh> mesh) {
    te::GameObject& go = scene.createObject(name);
    go.addComponent<te::MeshRenderer>(std::move(mesh), te::Material::create());
    return go;
}

TEST(GradientVerts, CopyColorPaintsAllCornersWithoutTouchingTheSharedMesh) {
    te::Scene scene;
    auto shared = te::Mesh::cube();
    auto& gv = withMesh(scene, "a", shared).addComponent<GradientVerts>();
    auto& other = withMesh(scene, "b", shared).addComponent<GradientVerts>();
    gv.front.downLeft = Color(0, 1, 0, 1);
    gv.back.uppearRight = Color(0, 0, 1, 1);
    for (const Color c : {Color(1, 0, 0, 1), Color(0.2f, 0.4f, 0.6f, 0.3f)}) {  // opaque, translucent
        gv.top.uppearLeft = c;
        gv.DoCopyColor();
        ASSERT_EQ(gv.mesh()->colors().size(), 24u);
        for (const Color& v : gv.mesh()->colors()) EXPECT_EQ(v, c);
    }
    EXPECT_TRUE(shared->colors().empty());
    EXPECT_TRUE(other.mesh()->colors().empty());
}

TEST(GradientVerts, ApplyFollowsTheVertexTable) {
    te::Scene scene;
    auto& gv = withMesh(scene, "a", te::Mesh::cube()).addComponent<GradientVerts>();
    // Give every corner its own colour: face f, corner k -> (f / 10, k / 10, 0, 1).
    GradientVerts::Corners* faces[] = {&gv.top, &gv.bottom, &gv.left, &gv.right, &gv.front, &gv.back};
    for (int f = 0; f < 6; ++f) {
        faces[f]->uppearLeft = Color(f / 10.0f, 0.0f, 0, 1);
        faces[f]->uppearRight = Color(f / 10.0f, 0.1f, 0, 1);
        faces[f]->downLeft = Color(f / 10.0f, 0.2f, 0, 1);
        faces[f]->downRight = Color(f / 10.0f, 0.3f, 0, 1);
    }
    gv.DoApply();
    // (face, corner) per vertex; faces 0 top 1 bottom 2 left 3 right 4 front 5 back; corners 0 UL 1 UR 2 DL 3
    // DR.
    const int table[24][2] = {{5, 3}, {5, 2}, {5, 1}, {5, 0}, {0, 3}, {0, 2}, {4, 3}, {4, 2},
                              {0, 1}, {0, 0}, {4, 1}, {4, 0}, {1, 1}, {1, 2}, {1, 0}, {1, 3},
                              {2, 2}, {2, 1}, {2, 3}, {2, 0}, {3, 2}, {3, 1}, {3, 3}, {3, 0}};
    const auto& colors = gv.mesh()->colors();
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(colors[static_cast<size_t>(i)], Color(table[i][0] / 10.0f, table[i][1] / 10.0f, 0, 1));
    }
}

TEST(QuadVertex, AlphaFadeKeepsColourAndChangeColorStopsIt) {
    te::SceneRunner runner(0.05f);
    auto& q = withMesh(runner.scene(), "q", te::Mesh::quad()).addComponent<QuadVertex>();
    q.ChangeColor(Color(0.2f, 0.4f, 0.6f, 1));
    q.TweenAlpha(1, 0, 0.5f);
    runner.step(5);  // half way
    EXPECT_NEAR(q.mesh()->colors()[0].a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(q.mesh()->colors()[3].g, 0.4f);
    runner.step(6);
    EXPECT_FALSE(q.isFading());
    EXPECT_EQ(q.currentColor, Color(0.2f, 0.4f, 0.6f, 0));

    q.TweenColor(Color(0, 0, 0, 1), Color(1, 1, 1, 1), 1);
    runner.step(2);
    q.ChangeColor(Color(1, 0, 0, 1));
    runner.step(5);
    EXPECT_FALSE(q.isFading());
    EXPECT_EQ(q.mesh()->colors()[2], Color(1, 0, 0, 1));

    q.front.downRight = Color(0, 0, 1, 1);
    q.front.uppearLeft = Color(0, 1, 0, 1);
    q.DoApply();
    EXPECT_EQ(q.mesh()->colors()[0], Color(0, 0, 1, 1));
    EXPECT_EQ(q.mesh()->colors()[3], Color(0, 1, 0, 1));
}

TEST(_3Color_Gradient, SplitsTenUnitsAndColoursBothParts) {
    te::Scene scene;
    te::GameObject& p1 = scene.createObject("part1");
    te::GameObject& p2 = scene.createObject("part2");
    p1.transform().setLocalScale(te::Vector3(3, 1, 2));
    te::GameObject& upper = scene.createObject("upper", &p1.transform());
    te::GameObject& lower = scene.createObject("lower", &p2.transform());
    auto& mr1 = upper.addComponent<te::MeshRenderer>(te::Mesh::quad(), te::Material::create());
    auto& mr2 = lower.addComponent<te::MeshRenderer>(te::Mesh::quad(), te::Material::create());
    te::GameObject& holder = scene.createObject("gradient");
    holder.setActive(false);
    auto& g = holder.addComponent<_3Color_Gradient>();
    g.mf_1 = &mr1;
    g.mf_2 = &mr2;
    holder.setActive(true);
    g.TopColor = Color(1, 0, 0, 1);
    g.MiddleColor = Color(0, 1, 0, 1);
    g.BottomColor = Color(0, 0, 1, 1);
    g.Middle = 4;
    g.DoApply();
    EXPECT_EQ(p1.transform().localScale(), te::Vector3(3, 6, 2));
    EXPECT_EQ(p2.transform().localScale().y, 4);
    const std::vector<Color> up{g.MiddleColor, g.TopColor, g.MiddleColor, g.TopColor};
    const std::vector<Color> down{g.BottomColor, g.MiddleColor, g.BottomColor, g.MiddleColor};
    EXPECT_EQ(mr1.mesh()->colors(), up);
    EXPECT_EQ(mr2.mesh()->colors(), down);
}

}  // namespace
