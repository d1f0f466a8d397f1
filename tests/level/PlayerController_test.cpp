/*
 * Checks how the level controller reacts to filled holes, touches and passing time: haptics, the
 * highlight of the last holes, the progress bar and the start of play. Each test builds a Loop
 * around a small picture and drives it by direct calls to UpdatePaintedCounter, which count a fill
 * without closing a cell, or by touches and contacts. It then advances frames and reads the
 * controller, the UI and the materials. Flags such as isMagnetism and isStarted are not reached
 * through the Loop, so they are state shared beyond one instance.
 */
#include "level/PlayerController.h"

#include <gtest/gtest.h>

#include <climits>

#include "LevelLoopFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "level/Tutorial_Manager.h"
#include "ui/UI_Manager.h"
#include "ui/Velo_Events.h"

using namespace tessera;

namespace {

using loop_test::Loop;
using loop_test::picture;
using te::HapticKind;

// Two fills are sent one gap apart. At 0.01 s the second haptic is swallowed and at 0.03 s both
// come through, so the pacing window ends somewhere between. Kind 4 requests nothing, yet its
// fills still count.
TEST(PlayerController, FillHapticsArePacedByTheWindowAndFollowTheFeedbackKind) {
    struct Case {
        int feedback;
        float gap;  // seconds between two fills
        std::vector<HapticKind> expected;
    };
    const Case cases[] = {
        {0, 0.01f, {HapticKind::ImpactLight}},
        {0, 0.03f, {HapticKind::ImpactLight, HapticKind::ImpactLight}},
        {1, 0.03f, {HapticKind::SelectionChange, HapticKind::SelectionChange}},
        {2, 0.03f, {HapticKind::NotificationSuccess, HapticKind::NotificationSuccess}},
        {3, 0.03f, {HapticKind::NotificationError, HapticKind::NotificationError}},
        {4, 0.03f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "feedback " << c.feedback << " gap " << c.gap);
        // Two fills out of twelve leave ten holes open, well short of both the highlight and the
        // completion.
        Loop g({picture(4, 3, 12)}, {.tune = [&](CONSTATNS& v) { v.HIT_FEEDBACK = c.feedback; }});
        g.pc->UpdatePaintedCounter(1, false);
        g.run.setFrameDt(c.gap);
        g.run.step();
        g.pc->UpdatePaintedCounter(1, false);
        EXPECT_EQ(te::Haptics::requests(), c.expected);
        EXPECT_EQ(g.pc->PaintedCounter, 2) << "every fill counts, paced or not";
    }
}

TEST(PlayerController, HighlightStartsWhenMinCubeMagnetismHolesRemain) {
    struct Case {
        int holes, startsAt;  // 0: never
    };
    // The highlight needs a fill after which exactly five holes are open: 12 - 7 = 5 and 6 - 1 =
    // 5. A picture that begins with five drops to four on its first fill, so it never starts.
    for (const Case c : {Case{12, 7}, Case{6, 1}, Case{5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.holes << " holes");
        Loop g({picture(4, 3, c.holes)});
        int startedAt = 0;
        for (int fill = 1; fill <= c.holes; ++fill) {
            g.pc->UpdatePaintedCounter(1, false);
            if (PlayerController::isMagnetism && startedAt == 0) startedAt = fill;
            // Fills count from one, so a case with startsAt 0 never enters this block.
            if (fill == c.startsAt) {
                // The open holes show up in the flash material; the filled ones keep theirs.
                int flashing = 0;
                for (auto& ref : g.lc->emptyCubeList) {
                    Cell* cell = ref.get();
                    ASSERT_NE(cell, nullptr);
                    if (cell->mr->sharedMaterial() == g.theme->emptyCubeFlash_Mat) {
                        EXPECT_TRUE(cell->mr->enabled());
                        ++flashing;
                    }
                }
                EXPECT_EQ(flashing, c.holes) << "no contact has closed a hole in this test";
                EXPECT_EQ(g.theme->movingcube_Mat_Instance->shader(),
                          g.theme->movingCubeOutline_Mat->shader());
            }
        }
        EXPECT_EQ(startedAt, c.startsAt);
    }
    // A record that bypassed the readers' bounds still cannot overflow the comparison.
    for (int magnet : {INT_MIN, INT_MAX}) {
        Loop g({picture(4, 3, 6)});
        g.xml->VARIABLE.MIN_CUBE_MAGNETISM = magnet;
        // Five fills of six pass through 5, 4, 3, 2 and 1 open holes without completing the level,
        // and neither extreme may match any of them.
        for (int fill = 1; fill <= 5; ++fill) g.pc->UpdatePaintedCounter(1, false);
        EXPECT_FALSE(PlayerController::isMagnetism) << magnet;
    }
}

TEST(PlayerController, HighlightPulsesTheCubesAndFlashesTheHolesUntilTheLevelEnds) {
    Loop g({picture(7, 5, 7)});  // the heap inside the field: no cube of it is lost against a wall
    g.start();
    const te::Color base = g.theme->movingcube_Mat_Instance->color();  // (0.4, 0.3, 0.2)
    g.run.setFrameDt(0.01f);
    g.pc->UpdatePaintedCounter(1, false);
    g.pc->UpdatePaintedCounter(1, false);  // five holes left
    ASSERT_TRUE(PlayerController::isMagnetism);
    // These references stay in use after NextLevel_Click, so the last checks look at the same
    // material object that was pulsing.
    te::Material& cubes = *g.theme->movingcube_Mat_Instance;
    te::Material& flash = *g.theme->emptyCubeFlash_Mat;
    EXPECT_EQ(flash.color(), te::Color::black());
    EXPECT_EQ(cubes.color(), base) << "the outline look keeps the cubes' own colour";
    // The flash reaches flashColor 0.32 s into the highlight; the extra 0.005 s is half a frame,
    // which keeps rounding from stopping one frame short.
    g.run.runFor(0.1f + 0.22f + 0.005f);
    EXPECT_NEAR(flash.color().r, g.pc->flashColor.r, 0.03f);
    EXPECT_NEAR(flash.color().g, g.pc->flashColor.g, 0.03f);
    // Taking off the 0.325 s already run puts this at 0.5 s into the highlight, the top of the
    // cube pulse: 0.4 * 1.8 = 0.72 red and 0.2 * 1.8 = 0.36 blue.
    g.run.runFor(0.15f + 0.35f - 0.325f);
    EXPECT_NEAR(cubes.color().r, 0.72f, 0.02f) << "80 % brighter at the top of the pulse";
    EXPECT_NEAR(cubes.color().b, 0.36f, 0.02f);

    // A hole filled during the highlight shows its own colour, not the flash.
    Cell* hole = g.lc->emptyCubeList[3].get();
    std::vector<te::GameObject*> cubesLeft;
    for (te::Transform* t : g.lc->GeneratedCubeParent->transform().children())
        cubesLeft.push_back(&t->gameObject());
    // Calling the trigger handler directly makes the contact independent of where the cube lies in
    // the heap.
    cubesLeft[0]->getComponent<movingCube>()->OnTriggerEnter(*hole->bc);
    EXPECT_EQ(hole->mr->sharedMaterial(), g.theme->emptyCube_Mat);

    g.fillAll();  // the completion stops the pulse
    g.run.step();
    // Sampled one frame after the completion, so a different colour 0.3 s later would mean that
    // the pulse still runs.
    const te::Color stopped = cubes.color();
    g.run.runFor(0.3f);
    EXPECT_EQ(cubes.color(), stopped);
    EXPECT_FALSE(PlayerController::isMagnetism);

    g.run.setFrameDt(1.0f / 60.0f);
    g.run.runFor(1.1f);
    for (int i = 0; i < 3; ++i) g.touch();
    ASSERT_TRUE(g.settle());
    g.pc->NextLevel_Click();
    ASSERT_TRUE(g.settle());
    EXPECT_EQ(cubes.shader(), g.theme->backupMovingCube->shader()) << "the reset undoes the outline look";
    EXPECT_EQ(cubes.color(), base);
}

TEST(PlayerController, AFillAfterTheLastChangesNothing) {
    Loop g({picture(3, 1, 3)});
    g.run.setFrameDt(0.05f);
    for (int i = 0; i < 3; ++i) {
        g.pc->UpdatePaintedCounter(1, false);
        g.run.step();
    }
    ASSERT_TRUE(g.pc->isBreakMode);
    // Half a second lets the bar reach its end and the haptic window pass, so a missing haptic
    // below cannot be put down to pacing.
    g.run.runFor(0.5f);
    const size_t haptics = te::Haptics::requests().size();
    const float bar = g.ui.progress_level->fillAmount();
    EXPECT_FLOAT_EQ(bar, 1);
    g.pc->UpdatePaintedCounter(1, false);
    g.run.runFor(0.5f);
    EXPECT_EQ(g.pc->PaintedCounter, 3);
    EXPECT_FLOAT_EQ(g.pc->levelPercentage, 1);
    EXPECT_FLOAT_EQ(g.ui.progress_level->fillAmount(), bar);
    EXPECT_EQ(te::Haptics::requests().size(), haptics) << "no haptic for an uncounted fill";
}

TEST(PlayerController, ProgressBarTakesPointThreeSecondsBelowEightyFivePercentAndPointZeroNineFrom) {
    Loop g({picture(5, 4, 20)});
    g.run.setFrameDt(0.01f);
    g.pc->UpdatePaintedCounter(1, false);  // 5 %
    g.run.runFor(0.15f);
    EXPECT_NEAR(g.pc->display_levelPercentage, 0.025f, 0.002f) << "linear, halfway at 0.15 s";
    // 0.15 + 0.16 = 0.31 s is just past the 0.3 s step, so the bar must now sit on its target and
    // not merely near it.
    g.run.runFor(0.16f);
    EXPECT_FLOAT_EQ(g.pc->display_levelPercentage, 0.05f);
    EXPECT_FLOAT_EQ(g.ui.progress_level->fillAmount(), 0.05f);

    for (int i = 0; i < 15; ++i) g.pc->UpdatePaintedCounter(1, false);  // 80 %
    // One fill plus fifteen makes 16 of 20. The wait outlasts the 0.3 s step, so the next fill
    // starts from a bar at rest.
    g.run.runFor(0.4f);
    ASSERT_FLOAT_EQ(g.pc->display_levelPercentage, 0.8f);
    // 17 / 20 = 0.85 lies on the boundary and already gets the 0.09 s step; half of it, 0.045 s,
    // puts the bar midway between 0.8 and 0.85.
    g.pc->UpdatePaintedCounter(1, false);  // 85 %: the short step
    g.run.runFor(0.045f);
    EXPECT_NEAR(g.pc->display_levelPercentage, 0.825f, 0.003f);
    g.run.runFor(0.055f);
    EXPECT_FLOAT_EQ(g.pc->display_levelPercentage, 0.85f);
    EXPECT_FLOAT_EQ(g.ui.progress_level->fillAmount(), 0.85f);
}

TEST(PlayerController, FirstTouchStartsPlayAndHidesTheTutorialOnLevelOne) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        Loop g({picture(3, 1, 3)}, {.savedLevel = level});
        g.run.runFor(0.5f);  // the tutorial is shown 0.6 s after the start
        Velo_Events* tutorial = Tutorial_Manager::instance->velo_Tutorial.get();
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(tutorial->gameObject().activeSelf(), level == 1);
        EXPECT_FALSE(GameData::isStarted);
        g.touch();
        EXPECT_TRUE(GameData::isStarted);
        EXPECT_FALSE(g.pc->isReadyToStart);
        EXPECT_EQ(g.pc->_gameState, PlayerController::GAMESTATE::GAMEPLAY);
        EXPECT_TRUE(Custom_Advertisment::isGamePlaying);
        // Counted from the touch, the checks fall at 0.25 s and 0.35 s, on either side of the
        // joystick's 0.3 s delay.
        g.run.runFor(0.25f);
        EXPECT_FALSE(NewJoyStick::isJoyStickEnabled) << "the joystick wakes 0.3 s after the start";
        g.run.runFor(0.1f);
        EXPECT_TRUE(NewJoyStick::isJoyStickEnabled);
        EXPECT_EQ(tutorial->gameObject().activeSelf(), level == 1) << "still shown before 1 s";
        // The total is now 1.05 s plus disableTime, because the window stays active while its
        // closing animation runs.
        g.run.runFor(0.7f + tutorial->disableTime);
        EXPECT_FALSE(tutorial->gameObject().activeSelf());
        EXPECT_TRUE(g.ui.reloadBtn->activeSelf()) << "shown 1 s after the start";
    }
}

TEST(PlayerController, ListensForAClosedInterstitialFromItsCreation) {
    Loop g({picture(3, 1, 3)});
    // Exactly one listener also means that no Loop of an earlier test left its own behind in this
    // shared event.
    EXPECT_EQ(Custom_Advertisment::a_onVideoInterstitialClosed.size(), 1u);
    Custom_Advertisment::a_onVideoInterstitialClosed();  // nothing to do on a closed interstitial
    EXPECT_EQ(g.pc->PaintedCounter, 0);
    EXPECT_FALSE(GameData::isStarted);
}

TEST(PlayerController, ReloadButtonHolderFollowsTheTuningValue) {
    for (int status : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "RELOAD_BUTTON_STATUS " << status);
        Loop g({picture(3, 1, 3)}, {.tune = [&](CONSTATNS& v) { v.RELOAD_BUTTON_STATUS = status; }});
        g.start();
        g.run.runFor(1.0f);
        // activeSelf reports the button's own flag, which is set even while the holder above it is
        // hidden.
        EXPECT_TRUE(g.ui.reloadBtn->activeSelf());
        EXPECT_EQ(g.ui.reloadParent->activeSelf(), status != 0);
    }
}

}  // namespace
