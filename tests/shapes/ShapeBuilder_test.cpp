/*
 * Checks where each kind of shape puts its cubes, and which kind a random choice may take for a
 * given count. The tests hand zero-filled position and rotation arrays to the builder through one
 * fixture and compare single entries with hand-computed places. An entry still zero afterwards
 * shows that the builder wrote nothing there, which is how the floor limits and the empty cases
 * are seen. Most expected places include the parent offset of -9 in z.
 */
#include "shapes/ShapeBuilder.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/scene/FloorLinks.h"
#include "engine/core/Scene.h"

using namespace tessera;

namespace {

using te::Vector3;

// The two arrays run in parallel, entry i of both belonging to cube i, and their size is the cube
// count the builder works with.
struct Heap {
    std::vector<Vector3> pos, rot;
    explicit Heap(size_t n) : pos(n, Vector3(0)), rot(n, Vector3(0)) {}
};

class ShapeBuilderTest : public testing::Test {
protected:
    te::Scene scene;
    // Must stay below scene, because members are initialised in declaration order and this one is
    // created inside it.
    ShapeBuilder& sb = scene.createObject("shapes").addComponent<ShapeBuilder>();
    const Vector3 parent{0, 0, -9};

    ShapeBuilderTest() { tessera::FloorLinks::connect(); }

    Heap build(_SHAPETYPE kind, size_t n, float cubeScale = 1) {
        Heap h(n);
        sb.ChooseShape(kind, h.pos, h.rot, cubeScale, parent);
        return h;
    }
};

void expectVec(const Vector3& got, const Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(ShapeBuilderTest, PublishesInstance) {
    EXPECT_EQ(ShapeBuilder::instance, &sb);
}

TEST_F(ShapeBuilderTest, RandomCandidatesByCount) {
    // The counts sit on both sides of each limit: the circle drops out after 540, the rectangle
    // after 648, and the pyramid becomes a candidate from 701. Between 649 and 700 the list is
    // empty and the pyramid is the fallback.
    struct Case {
        int n;
        std::vector<_SHAPETYPE> candidates;
    } cases[] = {
        {0, {_SHAPETYPE::CIRCLE, _SHAPETYPE::RECTANGLE}},
        {540, {_SHAPETYPE::CIRCLE, _SHAPETYPE::RECTANGLE}},
        {541, {_SHAPETYPE::RECTANGLE}},
        {648, {_SHAPETYPE::RECTANGLE}},
        {649, {}},
        {700, {}},
        {701, {_SHAPETYPE::PYRAMID}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        build(_SHAPETYPE::RANDOM, static_cast<size_t>(c.n));
        EXPECT_EQ(sb.availableShapes(), c.candidates);
        if (c.candidates.empty()) {
            EXPECT_EQ(sb.lastShape(), _SHAPETYPE::PYRAMID);
        }
        if (c.candidates.size() == 1) {
            EXPECT_EQ(sb.lastShape(), c.candidates[0]);
        }
    }
}

TEST_F(ShapeBuilderTest, NothingWrittenForNoCubesOrUnknownKind) {
    for (int kind = 0; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        Heap h = build(static_cast<_SHAPETYPE>(kind), 0);
        EXPECT_TRUE(h.pos.empty());
    }
    // 9 lies outside the kinds 0 to 5 tried above, so the four entries must keep their zeros.
    Heap h = build(static_cast<_SHAPETYPE>(9), 4);
    for (const auto& p : h.pos) expectVec(p, Vector3(0));
}

// Reseeding with the same level before each build must repeat the choice. A count of 100 leaves
// two candidates, so the 40 seeds can show that neither is shut out.
TEST_F(ShapeBuilderTest, SameSeedSameKindAndBothKindsOccur) {
    bool sawCircle = false, sawRectangle = false;
    for (uint32_t level = 1; level <= 40; ++level) {
        scene.random().initState(level);
        build(_SHAPETYPE::RANDOM, 100);
        const _SHAPETYPE first = sb.lastShape();
        scene.random().initState(level);
        build(_SHAPETYPE::RANDOM, 100);
        EXPECT_EQ(sb.lastShape(), first);
        sawCircle |= first == _SHAPETYPE::CIRCLE;
        sawRectangle |= first == _SHAPETYPE::RECTANGLE;
    }
    EXPECT_TRUE(sawCircle && sawRectangle);
}

TEST_F(ShapeBuilderTest, TowersSplitAndSpacing) {
    Heap three = build(_SHAPETYPE::CIRCLE, 3);
    // Slots are 24 degrees apart, which gives 15 to a floor; three cubes fill the first three
    // slots of a single tower centred on x = 0.
    const float angles[] = {0, 24, 48};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float rad = angles[i] * 3.14159265f / 180;
        expectVec(three.pos[static_cast<size_t>(i)],
                  Vector3(1.2f * std::sin(rad), 0.5f, -9 + 1.2f * std::cos(rad)));
        expectVec(three.rot[static_cast<size_t>(i)], Vector3(0, angles[i], 0));
    }

    // An odd count gives the spare cube to the second tower: 271 / 2 = 135 for the first, 136 for
    // the second, which therefore starts at index 135.
    Heap two = build(_SHAPETYPE::CIRCLE, 271);
    expectVec(two.pos[0], Vector3(-2.5f, 0.5f, -9 + 1.2f));   // first tower, 135 cubes
    expectVec(two.pos[135], Vector3(2.5f, 0.5f, -9 + 1.2f));  // second tower, 136 cubes
    // Tower 1, index 15 of its own: floor 1, slot 0, turned by 12 degrees, one cube higher.
    const float r12 = 12 * 3.14159265f / 180;
    expectVec(two.pos[15], Vector3(-2.5f + 1.2f * std::sin(r12), 1.5f, -9 + 1.2f * std::cos(r12)));
    expectVec(two.rot[15], Vector3(0, 12, 0));
    // Cube 136 of the second tower: floor 9, slot 0 (odd floor, turned).
    expectVec(two.pos[270], Vector3(2.5f + 1.2f * std::sin(r12), 9.5f, -9 + 1.2f * std::cos(r12)));
}

TEST_F(ShapeBuilderTest, TowerStopsAfterTwoHundredFloors) {
    // With one cube to a floor the index is also the floor, so cubes 0 to 199 use up the 200
    // floors and the last five have no place.
    Heap h(205);
    sb.BuildCubePillarCylinder(h.pos, h.rot, 1, 1, 1, Vector3(0, 0, 0));
    expectVec(h.pos[199], Vector3(0, 199, -1));  // odd floor: the one slot turned by 180 degrees
    for (size_t i = 200; i < 205; ++i) expectVec(h.pos[i], Vector3(0));
}

TEST_F(ShapeBuilderTest, WallWorkedExample) {
    Heap h = build(_SHAPETYPE::RECTANGLE, 300);
    const Vector3 off = parent;
    const Vector3 floor0[] = {{-3, .5f, -2.5f}, {3, .5f, -2.5f}, {-3, .5f, -1.3f}, {3, .5f, -1.3f},
                              {-3, .5f, -0.1f}, {3, .5f, -0.1f}, {-3.5f, .5f, -2}, {-3.5f, .5f, 2},
                              {-2.3f, .5f, -2}, {-2.3f, .5f, 2}, {-1.1f, .5f, -2}, {-1.1f, .5f, 2},
                              {0.1f, .5f, -2},  {0.1f, .5f, 2},  {1.3f, .5f, -2},  {1.3f, .5f, 2}};
    for (size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        expectVec(h.pos[i], floor0[i] + off);
        // floor 1: the first walls shift in z, the second in x, one cube higher
        const Vector3 shift = i < 6 ? Vector3(0, 1, 0.5f) : Vector3(0.5f, 1, 0);
        expectVec(h.pos[16 + i], floor0[i] + shift + off);
        expectVec(h.rot[i], Vector3(0));
    }
    // 18 full floors, then 12 cubes of the 19th.
    expectVec(h.pos[299], floor0[11] + Vector3(0, 18, 0) + off);
}

TEST_F(ShapeBuilderTest, WallWidthGrowsWithCount) {
    struct Case {
        int n;
        float x;
    } cases[] = {{360, 3}, {361, 4}, {541, 6}, {600, 7}, {648, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Heap h = build(_SHAPETYPE::RECTANGLE, static_cast<size_t>(c.n));
        EXPECT_FLOAT_EQ(h.pos[0].x, -c.x);
        EXPECT_FLOAT_EQ(h.pos[1].x, c.x);
    }
    Heap big = build(_SHAPETYPE::RECTANGLE, 2000);  // more than 60 floors: the rest stays zero
    expectVec(big.pos[1999], Vector3(0));
    EXPECT_FLOAT_EQ(big.pos[0].x, -3);
}

TEST_F(ShapeBuilderTest, PyramidCubeCounts) {
    // Height h stands for h - 1 square layers with even sides: h = 4 gives 2*2 + 4*4 + 6*6 = 56,
    // and heights 0 and 1 give none.
    const int want[] = {0, 0, 4, 20, 56, 120, 220, 364, 560, 816, 1140, 1540, 2024, 2600, 3276};
    for (int h = 0; h <= 14; ++h) EXPECT_EQ(ShapeBuilder::GetTotalPyramidCubes(h), want[h]) << h;
}

TEST_F(ShapeBuilderTest, PyramidLayoutAndOverflowColumn) {
    const float step = 1.2f;
    Heap h = build(_SHAPETYPE::PYRAMID, 817);  // h = 9: 816 in layers, one on top
    // Half the span of the bottom layer: its 16 columns are numbered 1 to 16, so their middle is
    // 8.5. The numbering runs downwards with z changing fastest, and the 256 cubes end at index
    // 255.
    const float e = 8.5f * step;
    expectVec(h.pos[0], Vector3(16 * step - e, 0, 16 * step - e - 9));
    expectVec(h.pos[1], Vector3(16 * step - e, 0, 15 * step - e - 9));
    expectVec(h.pos[255], Vector3(1 * step - e, 0, 1 * step - e - 9));
    expectVec(h.pos[256], Vector3(step + 14 * step - e, 1, step + 14 * step - e - 9));  // layer 1, inset
    expectVec(h.pos[816], Vector3(0, 8 * step, 0));

    // The same height as for 817 cubes, so a shared index has the same place; the layers are just
    // not filled up.
    Heap small = build(_SHAPETYPE::PYRAMID, 649);  // no candidate passes: a pyramid of height 9
    expectVec(small.pos[0], h.pos[0]);
    expectVec(small.pos[648], h.pos[648]);

    // Height 5 holds 120 cubes, so the column starts at index 120 and rises by one per cube: 3299
    // - 120 = 3179. The column stands at x = z = 0, without the parent offset.
    Heap huge = build(_SHAPETYPE::PYRAMID, 3300);  // beyond height 14: height 5 and a long column
    const float e5 = 4.5f * step;
    expectVec(huge.pos[0], Vector3(8 * step - e5, 0, 8 * step - e5 - 9));
    expectVec(huge.pos[120], Vector3(0, 4 * step, 0));
    expectVec(huge.pos[3299], Vector3(0, 4 * step + 3179, 0));
}

TEST_F(ShapeBuilderTest, PictureFloorsRepeatMirrored) {
    sb.resourceRoot = std::string(TESSERA_SOURCE_DIR) + "/tests/data";
    sb.TEST_IMAGE_NUMBER = 1;  // 3 x 2: bottom row R R . , top row R . .
    sb.FLOOR_OFFSET = 0.25f;
    // Three opaque pixels make three cubes a floor, so seven cubes fill two floors and start a
    // third. The x offset applies to floor 1 and is gone again on floor 2.
    Heap h = build(_SHAPETYPE::IMAGES, 7);
    // Mirrored: bottom row opaque at k = 1, 2; top row at k = 2. Centred on (1, 0.5).
    const Vector3 floor0[] = {{0, 0, -0.5f}, {1, 0, -0.5f}, {1, 0, 0.5f}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectVec(h.pos[i], floor0[i] + parent);
        expectVec(h.pos[i + 3], floor0[i] + Vector3(0.25f, 1, 0) + parent);
    }
    expectVec(h.pos[6], floor0[0] + Vector3(0, 2, 0) + parent);

    sb.TEST_IMAGE_NUMBER = 2;  // no opaque pixel: nothing written, and no endless loop
    Heap clear = build(_SHAPETYPE::IMAGES, 3);
    for (const auto& p : clear.pos) expectVec(p, Vector3(0));
    sb.TEST_IMAGE_NUMBER = 99;  // missing
    Heap missing = build(_SHAPETYPE::IMAGES, 3);
    for (const auto& p : missing.pos) expectVec(p, Vector3(0));
}

}  // namespace
