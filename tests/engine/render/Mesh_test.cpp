/*
 * Tests the built-in cube and quad and the rules for changing a mesh. Clones share one geometry
 * until one of them is given a new one, while vertex colours belong to each mesh. Colours must
 * match the vertex count, and a call with unusable input is logged and changes nothing, not even
 * the version.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace te;

namespace {

// A face is front-facing once z is mirrored for OpenGL when its winding, seen from outside in our
// left-handed frame, turns clockwise: cross(b - a, c - a) points into the mesh.
void expectFrontFacing(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 n = m.normals()[t[i]];
        // For a = (0,0,0), b = (0,1,0), c = (1,0,0) the cross product is (0,0,-1); against the
        // normal (0,0,1) that gives -1, which passes. Swapping b and c gives +1 and fails, and so
        // does a triangle without area, which gives 0.
        Vector3 c = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_LT(glm::dot(c, n), 0) << "triangle " << i / 3;
    }
}

}  // namespace

TEST(Mesh, CubeHasTheFixedVertexOrder) {
    auto cube = Mesh::cube();
    // Stops the test on a wrong count, since the face table below reads vertices up to index 23.
    ASSERT_EQ(cube->vertexCount(), 24);
    EXPECT_EQ(cube->triangles().size(), 36u);
    // Each face has four vertices of its own; the top and the front face interleave.
    struct Face {
        const char* name;
        int corners[4];
        Vector3 normal;
    } faces[] = {{"back", {0, 1, 2, 3}, {0, 0, 1}},      {"top", {4, 5, 8, 9}, {0, 1, 0}},
                 {"front", {6, 7, 10, 11}, {0, 0, -1}},  {"bottom", {12, 13, 14, 15}, {0, -1, 0}},
                 {"left", {16, 17, 18, 19}, {-1, 0, 0}}, {"right", {20, 21, 22, 23}, {1, 0, 0}}};
    for (const Face& f : faces) {
        SCOPED_TRACE(f.name);
        for (int i : f.corners) {
            // A result of 0.5 puts the vertex on the face's plane in a unit cube around the
            // origin: on the left face x = -0.5 times -1 is 0.5.
            EXPECT_FLOAT_EQ(glm::dot(cube->vertices()[i], f.normal), 0.5f) << i;
            EXPECT_EQ(cube->normals()[i], f.normal) << i;
        }
    }
    // Every triangle lies on one face.
    const auto& t = cube->triangles();
    // The six face normals all differ, so three equal normals mean one face.
    for (size_t i = 0; i < t.size(); i += 3) {
        EXPECT_EQ(cube->normals()[t[i]], cube->normals()[t[i + 1]]) << "triangle " << i / 3;
        EXPECT_EQ(cube->normals()[t[i]], cube->normals()[t[i + 2]]) << "triangle " << i / 3;
    }
    expectFrontFacing(*cube);
}

TEST(Mesh, QuadFacesTheViewer) {
    auto q = Mesh::quad();
    ASSERT_EQ(q->vertexCount(), 4);
    expectFrontFacing(*q);
}

TEST(Mesh, CloneSharesGeometryButNotColours) {
    auto a = Mesh::cube();
    auto b = a->clone();
    EXPECT_EQ(a->geometry(), b->geometry());
    b->setColors(std::vector<Color>(24, Color::red()));
    EXPECT_TRUE(a->colors().empty());
    EXPECT_EQ(b->colors()[23], Color::red());
    // Changing one copy's geometry leaves the other's alone.
    b->setGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    EXPECT_NE(a->geometry(), b->geometry());
    EXPECT_EQ(a->vertexCount(), 24);
    EXPECT_TRUE(b->colors().empty()) << "colours of another vertex count are dropped";
}

TEST(Mesh, BadInputLeavesTheMeshUnchanged) {
    LogCapture log;
    auto m = Mesh::cube();
    m->setColors(std::vector<Color>(24, Color::blue()));
    uint64_t v = m->version();
    // 23 colours do not fit 24 vertices, and in the next call indices 1 and 2 point past the
    // single vertex. Each refusal logs one line, which makes the two counted below.
    m->setColors(std::vector<Color>(23, Color::red()));
    m->setGeometry({{0, 0, 0}}, {0, 1, 2});
    EXPECT_EQ(m->version(), v);
    EXPECT_EQ(m->colors()[0], Color::blue());
    EXPECT_EQ(m->vertexCount(), 24);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(Mesh, UniformColorFollowsTheColours) {
    auto m = Mesh::cube();
    EXPECT_EQ(m->uniformColor(), Color::white());
    Color translucent(0.2f, 0.4f, 0.6f, 0.5f);
    m->setColors(std::vector<Color>(24, translucent));
    EXPECT_EQ(m->uniformColor(), translucent);
    // This is a copy, so the mesh sees the red vertex only through setColors. One differing vertex
    // out of 24 is enough to leave no uniform colour.
    auto cols = m->colors();
    cols[17] = Color::red();
    m->setColors(cols);
    EXPECT_FALSE(m->uniformColor().has_value());
}
