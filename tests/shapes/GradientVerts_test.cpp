#include "shapes/GradientVerts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "shapes/QuadVertex.h"
#include "shapes/_3Color_Gradient.h"

using namespace tessera;

namespace {

using te::Color;

// The quarter turn (degrees about z) that stands the engine's quad up for the gradient strip.
constexpr float kStripTurn = -90;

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

// Where each named corner lies on the faces whose corners are named by position: "right" is +x on
// all three, "up" is +y on the back and the front, and the far side (+z) on the top, which the
// camera sees from the front and above.
struct Layout {
    te::Vector3 right, up;
};

TEST(GradientVerts, EachFaceGetsItsOwnCornerColoursWhereTheCornersLie) {
    te::Scene scene;
    auto& gv = withMesh(scene, "a", te::Mesh::cube()).addComponent<GradientVerts>();
    struct Face {
        const char* name;
        GradientVerts::Corners* corners;
        te::Vector3 normal;
        std::optional<Layout> layout;  // none: the table names these corners by index only
    };
    const Face faces[] = {
        {"top", &gv.top, {0, 1, 0}, Layout{{1, 0, 0}, {0, 0, 1}}},
        {"front", &gv.front, {0, 0, -1}, Layout{{1, 0, 0}, {0, 1, 0}}},
        {"back", &gv.back, {0, 0, 1}, Layout{{1, 0, 0}, {0, 1, 0}}},
        {"bottom", &gv.bottom, {0, -1, 0}, std::nullopt},
        {"left", &gv.left, {-1, 0, 0}, std::nullopt},
        {"right", &gv.right, {1, 0, 0}, std::nullopt},
    };
    // Face f, corner k -> (f / 10, k / 10, 0.5, 1): every corner of every face its own colour.
    for (int f = 0; f < 6; ++f) {
        GradientVerts::Corners& c = *faces[f].corners;
        c.uppearLeft = Color(f / 10.0f, 0.0f, 0.5f, 1);
        c.uppearRight = Color(f / 10.0f, 0.1f, 0.5f, 1);
        c.downLeft = Color(f / 10.0f, 0.2f, 0.5f, 1);
        c.downRight = Color(f / 10.0f, 0.3f, 0.5f, 1);
    }
    gv.DoApply();
    const te::Mesh& m = *gv.mesh();
    ASSERT_EQ(m.colors().size(), 24u);
    for (const Face& f : faces) {
        SCOPED_TRACE(f.name);
        const GradientVerts::Corners& c = *f.corners;
        std::vector<Color> seen;
        for (size_t i = 0; i < 24; ++i) {
            if (m.normals()[i] != f.normal) continue;
            const Color got = m.colors()[i];
            seen.push_back(got);
            if (!f.layout) continue;
            const te::Vector3 p = m.vertices()[i];
            const bool up = glm::dot(p, f.layout->up) > 0, right = glm::dot(p, f.layout->right) > 0;
            const Color want =
                up ? (right ? c.uppearRight : c.uppearLeft) : (right ? c.downRight : c.downLeft);
            EXPECT_EQ(got, want) << "vertex " << i << (up ? " upper" : " lower")
                                 << (right ? " right" : " left");
        }
        // The face's four vertices carry its four corners, and no other face's.
        ASSERT_EQ(seen.size(), 4u);
        for (const Color& want : {c.uppearLeft, c.uppearRight, c.downLeft, c.downRight})
            EXPECT_EQ(std::count(seen.begin(), seen.end(), want), 1);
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
    // The strip's quads stand a quarter turn about their normal, as the colour order wants.
    upper.transform().setLocalEulerAngles({0, 0, kStripTurn});
    lower.transform().setLocalEulerAngles({0, 0, kStripTurn});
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
    // Vertical: each part's upper edge and lower edge, as drawn, carry their own colour.
    struct Part {
        const char* name;
        te::MeshRenderer* renderer;
        Color upperEdge, lowerEdge;
    };
    for (const Part& p : {Part{"upper part", &mr1, g.TopColor, g.MiddleColor},
                          Part{"lower part", &mr2, g.MiddleColor, g.BottomColor}}) {
        SCOPED_TRACE(p.name);
        const te::Mesh& m = *p.renderer->mesh();
        ASSERT_EQ(m.colors().size(), 4u);
        const te::Transform& t = p.renderer->transform();
        const float middle = t.position().y;
        for (size_t i = 0; i < 4; ++i) {
            const bool atTop = t.TransformPoint(m.vertices()[i]).y > middle;
            EXPECT_EQ(m.colors()[i], atTop ? p.upperEdge : p.lowerEdge) << "vertex " << i;
        }
    }
}

}  // namespace
