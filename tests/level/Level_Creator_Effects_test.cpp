/*
 * Plays a small picture through the loop from LevelLoopFixture, fills its holes and then watches
 * what Level_Creator does to the cells in emptyCubeList: the wave show, the breaks that turn cells
 * loose, and their flight and shrinking. The usual path is start, fillAll, then time run by hand
 * before a touch, since taps are ignored at first. Breaks and waves share the list and the cells'
 * attachedTween, so the last test checks that a break ends a wave.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LevelLoopFixture.h"
#include "engine/core/Random.h"
#include "level/Level_Creator.h"
#include "ui/Velo_Events.h"

using namespace tessera;

namespace {

using loop_test::Loop;
using loop_test::picture;

// Counts cells whose body is no longer kinematic, which is how these tests see a break. The count
// is a running total, so a caller that wants one tap's share subtracts the previous count. Refs
// that have gone null are skipped.
int looseCells(const Level_Creator& lc) {
    int n = 0;
    for (auto& ref : lc.emptyCubeList)
        if (Cell* c = ref.get(); c && !c->rb->isKinematic()) ++n;
    return n;
}

Cell* cellAt(const Level_Creator& lc, int row, int column) {
    for (auto& ref : lc.emptyCubeList)
        if (Cell* c = ref.get(); c && c->rowIndex == row && c->columnIndex == column) return c;
    return nullptr;
}

TEST(LevelEffects, BreaksTakeAThirdEachAndTheRemainderOnTheLastTap) {
    struct Case {
        int holes;
        std::vector<int> perTap;
    };
    // The share is the hole count divided by three, rounded down, and the third tap takes what is
    // left: 10 gives 3, 3 and 10 - 6 = 4; 2 gives 0, 0 and 2, so the first two taps still count
    // though they break nothing.
    for (const Case& c : {Case{10, {3, 3, 4}}, Case{2, {0, 0, 2}}, Case{9, {3, 3, 3}}}) {
        SCOPED_TRACE(testing::Message() << c.holes << " holes");
        Loop g({picture(5, 2, c.holes)});
        g.start();
        g.fillAll();
        g.run.runFor(1.1f);
        ASSERT_TRUE(g.pc->isBreakTapReady);
        int before = 0;
        for (int broken : c.perTap) {
            g.touch();
            const int now = looseCells(*g.lc);
            EXPECT_EQ(now - before, broken);
            before = now;
        }
        // The broken cells are solid bodies flying apart with whole-number velocities below 2.
        for (auto& ref : g.lc->emptyCubeList) {
            Cell* cell = ref.get();
            EXPECT_FALSE(cell->bc->isTrigger());
            EXPECT_TRUE(cell->bc->enabled());
            EXPECT_FALSE(cell->attachedTween.isActive());
        }
        // Goes straight to DoBreakEffect, past the tap handling, so the limit shown here is its
        // own: the counter stays at 3 and no more cells come loose.
        g.lc->DoBreakEffect();  // a fourth tap
        EXPECT_EQ(g.lc->breakCounter, 3);
        EXPECT_EQ(looseCells(*g.lc), c.holes);
        g.run.runFor(0.45f);
        EXPECT_TRUE(g.pc->isBreakMode);
        g.run.runFor(0.1f);
        EXPECT_FALSE(g.pc->isBreakMode) << "cleared 0.5 s after the last break";
    }
}

TEST(LevelEffects, FirstTapClosesTheBreakWindowAndCellsShrinkAwayInThreeSeconds) {
    Loop g({picture(3, 1, 3)});
    g.start();
    g.fillAll();
    g.run.runFor(1.1f);
    ASSERT_TRUE(g.pc->velo_BreakWindow->gameObject().activeSelf());
    // Emptied just before the tap, so that the exact comparison below sees the tap's own request
    // and nothing earlier.
    te::Haptics::clear();
    g.touch();
    EXPECT_TRUE(g.pc->velo_BreakWindow->isClosing() || !g.pc->velo_BreakWindow->gameObject().activeSelf());
    EXPECT_EQ(te::Haptics::requests(), std::vector<te::HapticKind>{te::HapticKind::ImpactHeavy});
    Cell* first = g.lc->emptyCubeList.front().get();
    const float start = first->transform().localScale().x;
    // Half of the three seconds: the scale must be under way but not at zero. The further 1.6 s
    // makes 3.1 s, just past the end.
    g.run.runFor(1.5f);
    EXPECT_LT(first->transform().localScale().x, start);
    EXPECT_GT(first->transform().localScale().x, 0);
    g.run.runFor(1.6f);
    EXPECT_NEAR(first->transform().localScale().x, 0, 1e-4);
}

TEST(LevelEffects, BreakDrawsComeFromTheSharedGenerator) {
    // The same seed gives the same flight; the draws advance the shared generator.
    std::vector<te::Vector3> flights[2];
    for (auto& flight : flights) {
        Loop g({picture(3, 1, 3)});
        g.start();
        g.fillAll();
        g.run.runFor(1.1f);
        // Seeded after the set-up and the wait, so that draws made before this point cannot shift
        // the sequence. With one break in all, the single call takes all three cells.
        te::Random::InitState(77);
        g.lc->NUMBER_OF_BREAKS = 1;
        g.lc->DoBreakEffect();
        for (auto& ref : g.lc->emptyCubeList) {
            const te::Vector3 v = ref->rb->velocity();
            for (float x : {v.x, v.y, v.z}) {
                EXPECT_EQ(x, std::floor(x));
                EXPECT_GE(x, -2);
                EXPECT_LE(x, 1);
            }
            flight.push_back(v);
        }
    }
    EXPECT_EQ(flights[0], flights[1]);
}

TEST(LevelEffects, PatternLiftsThePictureAndWavesAlternateHopAndSpin) {
    Loop g({picture(3, 1, 3)});
    g.lc->WaveEffectAngle = {0, 90, 0};
    g.start();
    g.fillAll();
    te::Transform& holes = g.lc->emptyCubeParent->transform();
    g.run.runFor(0.7f);  // lift 0.4 s; scale and tilt 0.15 + 0.5 s
    EXPECT_NEAR(holes.localPosition().y, 25, 1e-3);
    EXPECT_NEAR(holes.localPosition().z, -20, 1e-3);
    EXPECT_NEAR(holes.localScale().x, 1.25f, 1e-3);
    EXPECT_NEAR(holes.localEulerAngles().x, 335, 0.05f);
    EXPECT_TRUE(g.lc->baseOverlay->activeSelf());
    EXPECT_EQ(g.lc->waveCounter, 1) << "the first wave, a hop, ran when the tilt ended";

    Cell* cell = g.lc->emptyCubeList.front().get();
    const float rising = cell->transform().position().y;
    g.run.runFor(0.05f);
    EXPECT_GT(cell->transform().position().y, rising + 0.01f);
    // The second wave, 2.3 s after the first, is a spin of WaveEffectAngle.
    g.run.runUntil([&] { return g.lc->waveCounter == 0; }, 2.4f);
    ASSERT_EQ(g.lc->waveCounter, 0);
    const float rest = cell->transform().position().y;
    const float yaw = cell->transform().localEulerAngles().y;
    g.run.runFor(1.1f);
    // Adding 360 before fmod keeps a turn through zero positive: from 300 to 30 degrees gives 30 -
    // 300 + 360 = 90.
    EXPECT_NEAR(std::fmod(cell->transform().localEulerAngles().y - yaw + 360.0f, 360.0f), 90, 0.5f);
    EXPECT_NEAR(cell->transform().position().y, rest, 1e-3) << "a spin does not hop";
    g.run.runUntil([&] { return g.lc->waveCounter == 1; }, 1.3f);
    ASSERT_EQ(g.lc->waveCounter, 1) << "and the third is a hop again";
    g.run.runFor(0.1f);
    EXPECT_GT(cell->transform().position().y, rest + 0.1f);
}

TEST(LevelEffects, EveryLevelsShowStartsWithAHop) {
    Loop g({picture(3, 1, 3)});
    g.start();
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        ASSERT_EQ(g.lc->CurrentLevel, level);
        g.fillAll();
        g.run.runFor(0.7f);
        EXPECT_EQ(g.lc->waveCounter, 1) << "one wave ran, and it was a hop";
        Cell* cell = g.lc->emptyCubeList.back().get();
        const float y = cell->transform().position().y;
        g.run.runFor(0.05f);
        EXPECT_GT(cell->transform().position().y, y + 0.01f);
        g.run.runFor(0.4f);  // 1.15 s: taps break the board, leaving the wave count odd
        for (int i = 0; i < 3; ++i) g.touch();
        ASSERT_TRUE(g.settle());
        g.pc->NextLevel_Click();
        ASSERT_TRUE(g.settle());
    }
}

TEST(LevelEffects, TheWaveRunsDiagonallyAndSkipsBrokenCells) {
    Loop g({picture(5, 4, 20)});
    g.run.setFrameDt(0.005f);
    // Row plus column is 0 here and 3 + 4 = 7 at the other corner, so the hop should reach that
    // one 7 x 0.02 = 0.14 s later. Frames of 0.005 s are short enough to show this.
    Cell* origin = cellAt(*g.lc, 0, 0);
    Cell* far = cellAt(*g.lc, 3, 4);
    ASSERT_TRUE(origin && far);
    const float restOrigin = origin->transform().position().y, restFar = far->transform().position().y;
    g.lc->waveCounter = 0;
    g.lc->DoWaveEffect();
    float startOrigin = -1, startFar = -1;
    for (float t = 0; t < 0.4f; t += 0.005f) {
        g.run.step();
        if (startOrigin < 0 && origin->transform().position().y > restOrigin + 1e-5f) startOrigin = t;
        if (startFar < 0 && far->transform().position().y > restFar + 1e-5f) startFar = t;
    }
    ASSERT_GE(startOrigin, 0);
    ASSERT_GE(startFar, 0);
    EXPECT_NEAR(startFar - startOrigin, 0.14f, 0.011f) << "0.02 s per diagonal step, 7 steps";

    // A broken cell stops its wave at once and takes no part in later ones.
    g.run.setFrameDt(1.0f / 60.0f);
    g.run.runFor(1.0f);
    g.lc->DoWaveEffect();  // a spin
    g.lc->DoWaveEffect();  // a hop
    Cell* broken = g.lc->emptyCubeList.front().get();
    // Asserted first, because without a running tween the checks after the break would hold for no
    // reason.
    ASSERT_TRUE(broken->attachedTween.isActive());
    g.lc->NUMBER_OF_BREAKS = 20;  // one cell per break
    g.lc->DoBreakEffect();
    EXPECT_FALSE(broken->attachedTween.isActive());
    g.lc->DoWaveEffect();
    EXPECT_FALSE(broken->attachedTween.isActive());
    // Shows that the wave did run, and that it left out the broken cell rather than the whole
    // list.
    EXPECT_TRUE(g.lc->emptyCubeList.back()->attachedTween.isActive());
}

}  // namespace
