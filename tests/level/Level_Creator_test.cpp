/*
 * Turns small hand-made pictures and a level number into boards and checks the outcome: the hole
 * map and colours, cell positions and order, the heap of loose cubes, the saved level and the
 * theme request. Most tests use the fixture, where rig puts a catalogue in memory and build sets
 * CurrentLevel and calls CreateLevel. The map can be read right after build, while the spawned
 * cubes are looked at after some frames have run. The heap tests at the end use the full game loop
 * instead, because they need the scooper.
 */
#include "level/Level_Creator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelLoopFixture.h"
#include "app/scene/LevelRigBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneRunner.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/storage/PlayerPrefs.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "shapes/GradientVerts.h"

using namespace tessera;

namespace {

using te::Color;
using te::Vector3;

const Color R(1, 0, 0, 1), G(0, 1, 0, 1), B(0, 0, 1, 1), T(0, 0, 0, 0);

// A picture from rows given top row first, as they read on the page.
LevelPicture picture(std::vector<std::vector<Color>> topFirst) {
    // Width comes from the first row, so topFirst needs at least one row, and rows of equal
    // length. Pixels are stored bottom row first: for three rows, y = 0 copies topFirst[2].
    LevelPicture p;
    p.height = static_cast<int>(topFirst.size());
    p.width = static_cast<int>(topFirst[0].size());
    for (int y = 0; y < p.height; ++y)
        for (const Color& c : topFirst[static_cast<size_t>(p.height - 1 - y)]) p.pixels.push_back(c);
    return p;
}

LevelPicture filled(int w, int h, Color c) {
    return picture(std::vector<std::vector<Color>>(h, std::vector<Color>(w, c)));
}

class LevelCreatorTest : public testing::Test {
protected:
    // The first frame builds the level found in the stored preferences, so a value left by an
    // earlier test would change the board. Static members such as levelPlayCounter are not reset
    // here.
    void SetUp() override {
        te::PlayerPrefs::deleteAll();
        te::CheckedPrefs::installKeys({"k1234567", "k2345678", "k3456789", "k4567890", "k5678901"});
    }

    // Builds the rig over an in-memory catalogue; entry i is named "p<i>".
    Level_Creator& rig(std::vector<LevelPicture> pics, std::vector<int> order = {}) {
        // When order is given it must be at least as long as pics, since order[i] is read
        // unchecked. It lists catalogue indices in playing order: {1, 0} plays p1 first, then p0.
        auto cat = std::make_shared<LevelCatalog>();
        for (size_t i = 0; i < pics.size(); ++i) {
            cat->finalPathList.push_back("p" + std::to_string(i));
            cat->levelList.push_back(order.empty() ? static_cast<int>(i) : order[i]);
        }
        cat->pictures = std::move(pics);
        return tessera::LevelRigBuilder::Build(runner.scene(), data, cat);
    }
    // CurrentLevel is set first because CreateLevel builds the level it names. No frame runs here,
    // so a test that looks at the spawned heap must run the scene itself.
    Level_Creator& build(Level_Creator& lc, int level) {
        lc.CurrentLevel = level;
        lc.CreateLevel(-1);
        return lc;
    }

    te::SceneRunner runner;
    LevelData data;
};

TEST_F(LevelCreatorTest, LevelMapRowsRunUpAndAnyAlphaIsAHole) {
    // The faint pixel has the lowest alpha above zero that eight bits can hold, and it still makes
    // a hole; clearRed has a colour but alpha 0, and makes none.
    const Color faint(0.1f, 0.2f, 0.3f, 1 / 255.0f), clearRed(1, 0, 0, 0), half(0.8f, 0.4f, 0.2f, 0.5f);
    Level_Creator& lc = build(rig({picture({{R, T, T, faint}, {T, G, half, T}, {B, clearRed, T, G}})}), 1);
    EXPECT_EQ(lc.levelWidth, 4);
    EXPECT_EQ(lc.levelHeight, 3);
    // The bottom row, B, clearRed, T, G, becomes string 0, "1001"; the top row is string 2. The
    // colour map takes the same indices, row then column, so [2][3] is the top right pixel.
    EXPECT_EQ(lc.currentLevelMap, (std::vector<std::string>{"1001", "0110", "1001"}));
    EXPECT_EQ(lc.currentColorMap[0][0], B);
    EXPECT_EQ(lc.currentColorMap[2][3], faint);
    EXPECT_EQ(lc.currentColorMap[1][2], half);
    EXPECT_FALSE(lc.isMirrored());
}

TEST_F(LevelCreatorTest, CataloguePassesMirrorAndBrighten) {
    const Color dim(0.5f, 0.9f, 0.1f, 0.6f);
    // Catalogue entries: p0 is 1 x 1, p1 is 2 x 1 (dim, clear); played p1 first.
    Level_Creator& lc = rig({filled(1, 1, R), picture({{dim, T}})}, {1, 0});
    // Two pictures make a pass of two levels. Levels 1 and 2 are plain, 3 and 4 mirrored, and 5 is
    // plain again: (5 - 1) / 2 = 2 is an even pass and (5 - 1) % 2 = 0 its first picture. A forced
    // flip mirrors level 1 even though its pass is plain.
    struct Case {
        int level;
        bool force;
        int width;
        bool mirrored;
    } cases[] = {{1, false, 2, false}, {2, false, 1, false}, {3, false, 2, true},
                 {4, false, 1, true},  {5, false, 2, false}, {1, true, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " force " << c.force);
        lc.isForceFlip = c.force;
        build(lc, c.level);
        EXPECT_EQ(lc.levelWidth, c.width);
        EXPECT_EQ(lc.isMirrored(), c.mirrored);
        EXPECT_EQ(lc.currentPicturePath(), c.width == 2 ? "p1" : "p0");
        if (c.width != 2) continue;
        if (c.mirrored) {
            // Mirroring moves the hole from column 0 to column 1 and scales its colour by 1.2,
            // capped at 1: 0.5 becomes 0.6, 0.1 becomes 0.12, and 0.9 would be 1.08 but stops at
            // 1. Alpha is kept.
            EXPECT_EQ(lc.currentLevelMap[0], "01");
            EXPECT_EQ(lc.currentColorMap[0][0], T);
            EXPECT_FLOAT_EQ(lc.currentColorMap[0][1].r, 0.6f);
            EXPECT_FLOAT_EQ(lc.currentColorMap[0][1].g, 1.0f);
            EXPECT_FLOAT_EQ(lc.currentColorMap[0][1].b, 0.12f);
            EXPECT_FLOAT_EQ(lc.currentColorMap[0][1].a, 0.6f);
        } else {
            EXPECT_EQ(lc.currentLevelMap[0], "10");
            EXPECT_EQ(lc.currentColorMap[0][0], dim);
        }
    }
}

TEST_F(LevelCreatorTest, BoardCellsPositionsAndHiddenColouredHoles) {
    const Color half(0.8f, 0.4f, 0.2f, 0.5f);
    Level_Creator& lc = build(rig({picture({{R, T, T, G}, {T, half, T, T}, {B, T, T, R}})}), 1);
    EXPECT_EQ(lc.requireCounter, 5);
    EXPECT_EQ(Level_Creator::emptyCount, 5);
    EXPECT_EQ(lc.emptyCubeList.size(), 5u);
    EXPECT_EQ(lc.childObj.size(), 12u);
    // Cells are one unit apart and centred on the origin: column c of 4 stands at c - 1.5, row r
    // of 3 at r - 1.
    const float xs[] = {-1.5f, -0.5f, 0.5f, 1.5f}, zs[] = {-1, 0, 1};
    for (const auto& obj : lc.childObj) {
        Cell* cell = obj->getComponent<Cell>();
        ASSERT_NE(cell, nullptr);
        const Vector3 p = obj->transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, xs[cell->columnIndex]);
        EXPECT_FLOAT_EQ(p.z, zs[cell->rowIndex]);
        const bool hole =
            lc.currentLevelMap[static_cast<size_t>(cell->rowIndex)][static_cast<size_t>(cell->columnIndex)] ==
            '1';
        EXPECT_EQ(cell->celltype, hole ? _CELLTYPE::EMPTY : _CELLTYPE::SOLID);
        EXPECT_FLOAT_EQ(p.y, hole ? 0.5f : 0.0f);
        EXPECT_FLOAT_EQ(obj->transform().localScale().x, hole ? 0.92f : 1.01f);
        EXPECT_EQ(obj->transform().parent(), &(hole ? lc.emptyCubeParent : lc.solidCubeParent)->transform());
        if (!hole) continue;
        EXPECT_TRUE(obj->compareTag("EmptyCube"));
        EXPECT_FALSE(cell->mr->enabled());
        EXPECT_TRUE(cell->bc->enabled());
        EXPECT_TRUE(cell->bc->isTrigger());
        const auto& mesh = obj->getComponent<GradientVerts>()->mesh();
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->colors().size(), 24u);
        const Color want =
            lc.currentColorMap[static_cast<size_t>(cell->rowIndex)][static_cast<size_t>(cell->columnIndex)];
        for (const Color& c : mesh->colors()) EXPECT_EQ(c, want);
    }
    // Each hole has its own colours; the template's mesh stays white.
    EXPECT_TRUE(lc.EmptyCell_3D->mr->sharedMesh()->colors().empty());
}

TEST_F(LevelCreatorTest, SinglePixelAndDiagonalOrder) {
    Level_Creator& lc = rig({filled(1, 1, R), filled(2, 2, G), filled(3, 3, B)});
    build(lc, 1);
    ASSERT_EQ(lc.emptyCubeList.size(), 1u);
    EXPECT_EQ(lc.emptyCubeList[0]->transform().localPosition(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(lc.requireCounter, 1);

    build(lc, 2);
    ASSERT_EQ(lc.emptyCubeList.size(), 4u);
    // The list runs from the top left to the bottom right, as rows count upwards: row 1, column 0
    // comes first. The two cells between share a diagonal, so nothing is asserted about their
    // order.
    EXPECT_EQ(lc.emptyCubeList.front()->rowIndex, 1);
    EXPECT_EQ(lc.emptyCubeList.front()->columnIndex, 0);
    EXPECT_EQ(lc.emptyCubeList.back()->rowIndex, 0);
    EXPECT_EQ(lc.emptyCubeList.back()->columnIndex, 1);

    build(lc, 3);
    // Cells on one diagonal have equal keys, so a key may repeat but not fall. Starting at -1 lets
    // key 0 pass; a 3 x 3 board ends at 2 + 2 = 4.
    int last = -1;
    for (const auto& cell : lc.emptyCubeList) {
        const int key = Level_Creator::DiagonalKey(3, cell->rowIndex, cell->columnIndex);
        EXPECT_GE(key, last);
        last = key;
    }
    EXPECT_EQ(last, 4);
}

TEST_F(LevelCreatorTest, RebuildLeavesNothingOfTheOldBoard) {
    Level_Creator& lc = rig({filled(5, 4, R), picture({{R, T}, {T, G}})});
    build(lc, 1);
    runner.runFor(0.1f);  // the heap is spawned
    // The first heap must exist before the rebuild, or the counts afterwards could not show that
    // its cubes were cleared away. One cube stands for each of the 5 x 4 = 20 holes.
    EXPECT_EQ(lc.GeneratedCubeParent->transform().childCount(), 20);
    build(lc, 2);
    runner.runFor(0.1f);
    EXPECT_EQ(lc.requireCounter, 2);
    EXPECT_EQ(lc.emptyCubeParent->transform().childCount(), 2);
    EXPECT_EQ(lc.solidCubeParent->transform().childCount(), 2);
    ASSERT_EQ(lc.GeneratedCubeParent->transform().childCount(), 2);
    EXPECT_EQ(lc.GeneratedCubeParent->transform().child(0)->gameObject().name(), "0");
    EXPECT_EQ(lc.GeneratedCubeParent->transform().child(1)->gameObject().name(), "1");
}

TEST_F(LevelCreatorTest, SameLevelSameBoardAndHeapAndGeneratorUntouched) {
    Level_Creator& lc = rig({filled(6, 5, R)});
    runner.scene().random().initState(1234);
    // One draw moves the generator off its seed, so a build that merely reseeded it with 1234
    // afterwards would be noticed too.
    runner.scene().random().nextU32();
    const auto before = runner.scene().random().state();
    build(lc, 7);
    runner.runFor(0.1f);
    EXPECT_EQ(runner.scene().random().state(), before);
    const auto map = lc.currentLevelMap;
    const auto heap = lc.heapPositions();
    const _SHAPETYPE kind = lc.heapKind();
    ASSERT_EQ(heap.size(), 30u);
    runner.scene().random().initState(99);  // whatever state the game is in
    build(lc, 7);
    runner.runFor(0.1f);
    EXPECT_EQ(lc.currentLevelMap, map);
    EXPECT_EQ(lc.heapPositions(), heap);
    EXPECT_EQ(lc.heapKind(), kind);
    // The spawned cubes stand where the layout put them.
    const auto& cubes = lc.GeneratedCubeParent->transform().children();
    ASSERT_EQ(cubes.size(), 30u);
    EXPECT_EQ(cubes[29]->localPosition(), heap[29]);
}

TEST_F(LevelCreatorTest, SavedLevelNeverGoesDown) {
    Level_Creator& lc = rig({filled(1, 1, R)});
    EXPECT_EQ(lc.CurrentLevel, 1);  // nothing saved yet
    te::CheckedPrefs::setInt("CurrentLevel", 7);
    // Saving 5 over a stored 7 leaves 7, whereas 9 is written; a replay of an earlier level
    // therefore keeps the progress.
    lc.CurrentLevel = 5;
    Level_Creator::levelPlayCounter = 3;
    lc.WriteData();
    EXPECT_EQ(te::CheckedPrefs::getInt("CurrentLevel", 1), 7);
    lc.CurrentLevel = 9;
    lc.WriteData();
    lc.ReadData();
    EXPECT_EQ(lc.CurrentLevel, 9);
    EXPECT_EQ(Level_Creator::levelPlayCounter, 3);
}

TEST_F(LevelCreatorTest, FirstFrameBuildsTheSavedLevelAndAsksForItsTheme) {
    te::CheckedPrefs::setInt("CurrentLevel", 5);
    Level_Creator& lc = rig({filled(1, 1, R), filled(2, 1, G)});
    // The -1 shows up if the request is never made; the callback is attached before the step
    // because the first frame calls it.
    int themeBase = -1;
    lc.onSetLevelTheme = [&](bool isInitial, int base) {
        EXPECT_TRUE(isInitial);
        themeBase = base;
    };
    runner.step();
    EXPECT_EQ(lc.CurrentLevel, 5);
    // The base is the level less one, 5 - 1 = 4. The indices are what is left after dividing it by
    // the second argument: 4 % 4 = 0 and 4 % 3 = 1.
    EXPECT_EQ(themeBase, 4);
    EXPECT_EQ(Level_Creator::ThemeIndex(5, 4), 0);
    EXPECT_EQ(Level_Creator::ThemeIndex(5, 3), 1);
    EXPECT_EQ(lc.levelWidth, 1);  // level 5 of 2 pictures: third pass, position 0, plain
    EXPECT_FALSE(lc.isMirrored());
    EXPECT_EQ(lc.TEMPLATE_PARENT->transform().localPosition(), Vector3(5000, 5000, 0));
    EXPECT_FALSE(lc.movingCubeTemplate->activeSelf());
}

TEST_F(LevelCreatorTest, FloorGridTilesOncePerCell) {
    Level_Creator& lc = build(rig({filled(12, 7, R)}), 1);
    te::GameObject* grid = lc.baseGrid_Square.get();
    // The parent carries the board's size and the grid keeps scale 1, so the grid stretches to 12
    // x 7; repeating the texture 12 x 7 times then gives one tile to a cell.
    EXPECT_EQ(grid->transform().parent()->localScale(), Vector3(12, 1, 7));
    EXPECT_EQ(grid->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(lc.baseGrid_Solid->transform().localScale(), Vector3(1.22f, 1.22f, 1));
    const auto& mat = grid->getComponent<te::MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(mat->mainTextureScale(), te::Vector2(12, 7));
}

TEST_F(LevelCreatorTest, LevelBelowOneBuildsTheFirstLevel) {
    Level_Creator& lc = build(rig({filled(1, 1, R), filled(2, 2, R)}), 0);
    EXPECT_EQ(lc.levelWidth, 1);
    EXPECT_FALSE(lc.isMirrored());
}

// Every loose cube of the last spawn.
std::vector<te::Rigidbody*> heapBodies(const Level_Creator& lc) {
    // The pointers are not owned and belong to the present heap, so they should not be kept over a
    // rebuild. Children without a body are left out.
    std::vector<te::Rigidbody*> out;
    for (const auto& child : lc.GeneratedCubeParent->transform().children())
        if (auto* rb = child->gameObject().getComponent<te::Rigidbody>()) out.push_back(rb);
    return out;
}

TEST(LevelCreatorHeap, LargeHeapSpawnsClearOfTheScooperAndSleepsUntilPushed) {
    // A heap of 1,000 cubes stands over the scooper's start (2 m before the board's centre).
    loop_test::Loop g({loop_test::picture(40, 40, 1000)});
    // Glides over the board as the game's scooper does (the fixture's one stands in the board).
    te::Rigidbody& scooper = *g.wiper->rb;
    const Vector3 start = g.wiper->transform().position();
    g.wiper->transform().setPosition({start.x, 1.09f, start.z});
    // Speed is cleared and height and tilt are locked, so the scooper does not sink or tip during
    // the ten idle seconds; it can still slide in x and z and turn about the vertical.
    scooper.setVelocity({0, 0, 0});
    scooper.setConstraints(te::RigidbodyConstraints::FreezePositionY |
                           te::RigidbodyConstraints::FreezeRotationX |
                           te::RigidbodyConstraints::FreezeRotationZ);
    const std::vector<te::Rigidbody*> heap = heapBodies(*g.lc);
    ASSERT_EQ(heap.size(), 1000u);
    float nearest = 1e9f;
    for (te::Rigidbody* rb : heap) nearest = std::min(nearest, rb->position().z);
    EXPECT_LT(g.wiper->transform().position().z, nearest - 1.0f) << "the scooper stands before the heap";

    g.run.runFor(10.0f);  // no input at all
    EXPECT_EQ(g.pc->PaintedCounter, 0);
    const auto awake =
        std::count_if(heap.begin(), heap.end(), [](te::Rigidbody* rb) { return !rb->IsSleeping(); });
    EXPECT_EQ(awake, 0) << "an untouched heap sleeps from its spawn";

    // Something pushing into it wakes it.
    scooper.setVelocity({0, 0, 4});
    g.run.runFor(1.0f);
    EXPECT_GT(std::count_if(heap.begin(), heap.end(), [](te::Rigidbody* rb) { return !rb->IsSleeping(); }),
              0);
}

TEST(LevelCreatorHeap, ScooperClearOfASmallHeapStaysWhereItIs) {
    loop_test::Loop g({loop_test::picture(6, 6, 20)});
    // One loose cube for each of the 20 holes, which is what makes this heap small next to the
    // 1,000 above.
    EXPECT_EQ(heapBodies(*g.lc).size(), 20u);
    // On the ground: the fixture's scooper stands beyond this small board's wall, in the wall's
    // backing, which lifts or lowers it out of the way; nothing moves it along the ground.
    const Vector3 at = g.wiper->transform().position();
    EXPECT_NEAR(at.x, 0, 1e-3f);
    EXPECT_NEAR(at.z, -6, 1e-3f);
}

}  // namespace
