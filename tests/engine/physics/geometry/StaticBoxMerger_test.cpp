/*
 * Checks the merging of static boxes into fewer, larger ones that cover the same ground. Boards
 * are written as text pictures, turned into boxes by the helpers and passed to the merger; the
 * result is judged by its number of rectangles and by sampling cell centres. Further tests pin
 * down which boxes must stay apart and that the order of the input has no effect.
 */
#include "engine/physics/geometry/StaticBoxMerger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using Box = te::detail::StaticBoxMerger::Box;

namespace {

// A board cell at column x, row z: a unit box scaled by s, standing on y = 0.
Box cell(int x, int z, float s = 1.0f, float friction = 0.6f, float bottom = 0.0f) {
    // The cell is centred on (x, z) in the plane but rises from bottom, so s changes its height as
    // well as its width.
    const float h = s / 2;
    return {x - h, x + h, bottom, bottom + s, z - h, z + h, friction, 0.0f};
}

// Cells from a picture, top row first: '#' is a cell.
std::vector<Box> cells(const std::vector<std::string>& rows, float s = 1.0f) {
    std::vector<Box> out;
    for (int z = 0; z < static_cast<int>(rows.size()); ++z)
        for (int x = 0; x < static_cast<int>(rows[z].size()); ++x)
            if (rows[z][x] == '#') out.push_back(cell(x, z, s));
    return out;
}

// True when the point lies in one of the boxes (on the floor plane, inside the band).
bool covered(const std::vector<Box>& boxes, float x, float z) {
    // Edges count as inside. At scale 1.01 a neighbour reaches only 0.505 from its own centre,
    // well short of a hole's centre 1 away.
    return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
        return b.minX <= x && x <= b.maxX && b.minZ <= z && z <= b.maxZ;
    });
}

}  // namespace

TEST(StaticBoxMerger, DrawsCellsIntoFewRectanglesCoveringTheSameGround) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        size_t rectangles;
    };
    // A ring needs 4 because a single box around it would fill the hole. The checkerboard stays at
    // 5 because its cells meet only at corners, even where scale 1.01 makes those corners overlap
    // slightly.
    const Case cases[] = {
        {"one cell", {"#"}, 1},
        {"a row", {"#####"}, 1},
        {"a block", {"###", "###", "###"}, 1},
        {"a row with a gap", {"##.##"}, 2},
        {"an L", {"#..", "#..", "###"}, 2},
        {"a ring around a hole", {"###", "#.#", "###"}, 4},
        {"a board with a block of holes", {"######", "#....#", "#....#", "######"}, 4},
        {"a checkerboard", {"#.#", ".#.", "#.#"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (float scale : {1.0f, 1.01f}) {  // touching cells, and cells a little larger (overlapping)
            SCOPED_TRACE(scale);
            const std::vector<Box> in = cells(c.rows, scale);
            const std::vector<Box> out = te::detail::StaticBoxMerger::merge(in);
            EXPECT_EQ(out.size(), c.rectangles);
            // Every cell centre is covered, every hole centre is not.
            for (int z = 0; z < static_cast<int>(c.rows.size()); ++z)
                for (int x = 0; x < static_cast<int>(c.rows[z].size()); ++x)
                    EXPECT_EQ(covered(out, static_cast<float>(x), static_cast<float>(z)), c.rows[z][x] == '#')
                        << "cell " << x << "," << z;
            for (const Box& b : out) {
                // The vertical band is compared exactly, since joining boxes in the plane has to
                // pass it on unchanged.
                EXPECT_EQ(b.minY, 0.0f);
                EXPECT_EQ(b.maxY, scale);
            }
        }
    }
}

TEST(StaticBoxMerger, KeepsBandsAndMaterialsApart) {
    struct Case {
        const char* name;
        Box second;
    };
    // All but the last touch or overlap the first cell, so only the changed property keeps the two
    // apart. The last starts at 1.5, a full unit past the first cell's end at 0.5.
    const Case cases[] = {
        {"other friction", cell(1, 0, 1.0f, 0.2f)},
        {"other bottom", cell(1, 0, 1.0f, 0.6f, 0.5f)},
        {"other height", cell(1, 0, 1.2f)},
        {"other restitution",
         [] {
             Box b = cell(1, 0);
             b.restitution = 0.5f;
             return b;
         }()},
        {"not touching", cell(2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Box> out = te::detail::StaticBoxMerger::merge({cell(0, 0), c.second});
        ASSERT_EQ(out.size(), 2u);
        // Both boxes are looked up by value, so this check does not depend on the order of the
        // output.
        EXPECT_TRUE(std::find(out.begin(), out.end(), cell(0, 0)) != out.end());
        EXPECT_TRUE(std::find(out.begin(), out.end(), c.second) != out.end());
    }
    // The same neighbour in the same band joins.
    const std::vector<Box> joined = te::detail::StaticBoxMerger::merge({cell(0, 0), cell(1, 0)});
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].minX, -0.5f);
    EXPECT_EQ(joined[0].maxX, 1.5f);
}

TEST(StaticBoxMerger, GivesTheSameRectanglesForAnyOrderOfCells) {
    // The blocks share columns, so this shape can be cut into rectangles in several ways, and a
    // merge led by input order could pick different ones.
    const std::vector<Box> in = cells({"####..##", "####..##", "..######", "#.#.#.#."});
    const std::vector<Box> first = te::detail::StaticBoxMerger::merge(in);
    // The fixed seed repeats the same shuffles on each run.
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        std::vector<Box> shuffled = in;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        // Comparing whole vectors also requires the rectangles to come out in the same order.
        EXPECT_EQ(te::detail::StaticBoxMerger::merge(shuffled), first);
    }
    EXPECT_TRUE(te::detail::StaticBoxMerger::merge({}).empty());
}
