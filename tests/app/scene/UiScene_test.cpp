/*
 * Runs the game's screen layer in a small scene of its own, with a camera and a run controller,
 * and checks it by touching it as a player would. Each test builds a Fixture, which wipes the
 * stored preferences, builds the screens, binds the controller to them and steps two frames.
 * Touches then go through the UI hit test, and their effects are read back from the scene's
 * references, from static state such as UI_Manager and GameData, and from PlayerPrefs. Windows and
 * locks need time, so game time is run between a touch and most of the checks that follow it.
 */
#include "app/scene/UiScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationButton.h"
#include "engine/ui/NavigationView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchDetector.h"
#include "engine/ui/UiSystem.h"
#include "level/Level_Creator.h"
#include "level/PlayerController.h"
#include "settings/GameData.h"
#include "support/TempDir.h"
#include "ui/AudioManager.h"
#include "ui/CustomHaptic.h"
#include "ui/SettingsSwitch.h"
#include "ui/UI_Manager.h"
#include "ui/Velo_Button.h"
#include "ui/Velo_Events.h"

using namespace tessera;

namespace {

// The screen layer on a 540 x 960 screen with the level run controller bound to it and, when asked,
// a board component that only holds the level numbers (it builds nothing).
struct Fixture {
    // One step is a sixtieth of a second, so runFor(0.5f) covers about 30 frames and step(3) about
    // 0.05 s. Declared first, the runner is destroyed last, after the references into its scene.
    te::SceneRunner runner{1.0f / 60.0f};
    UiScene ui;
    // Both pointers refer to components on objects of the runner's scene and are not owned here.
    // lc stays null unless the test asks for a level above 0.
    PlayerController* pc = nullptr;
    Level_Creator* lc = nullptr;

    explicit Fixture(int level = 0) {
        // Preferences outlast a single test, so they are wiped before the screens are built;
        // otherwise switches stored by an earlier test would change the start state.
        te::PlayerPrefs::deleteAll();
        // The fixed touch points in the tests are pixels of this size: {270, 480} is the exact
        // centre.
        te::Screen::setSize(540, 960);
        te::Scene& s = runner.scene();
        auto& cam = s.createObject("camera").addComponent<te::Camera>();
        cam.clearFlags = te::Camera::ClearFlags::Gradient;
        cam.gradientTop = te::Color::FromBytes(120, 190, 255);
        cam.gradientBottom = te::Color::FromBytes(250, 214, 170);
        ui = buildUiScene(s, UiSceneData{});
        if (level > 0) {
            auto& go = s.createObject("Level_Creator");
            // The object is inactive while the component is added, so the component is already
            // disabled by the time the object goes live.
            go.setActive(false);
            lc = &go.addComponent<Level_Creator>();
            lc->setEnabled(false);  // no board: only the numbers the screens show
            go.setActive(true);
            lc->CurrentLevel = level;
            // completeLevel reports two fills of one each to reach this number; change them
            // together.
            lc->requireCounter = 2;
        }
        auto& pcGo = s.createObject("PlayerController");
        pcGo.setActive(false);
        pc = &pcGo.addComponent<PlayerController>();
        // Binding happens while the object is inactive, so the controller has its references when
        // it is activated.
        bindPlayerController(ui, *pc);
        pcGo.setActive(true);
        runner.step(2);
    }

    te::UiSystem& uiSystem() { return runner.scene().system<te::UiSystem>(); }
    // The result is in screen pixels, ready for press and tap. The component's own object must
    // carry a RectTransform, as the result of the lookup is used without a check.
    static te::Vector2 centre(const te::Component& c) {
        return c.gameObject().getComponent<te::RectTransform>()->frame().screenBounds().center();
    }
    // Gives the control that would take a press at this point, which lets a test check who is on
    // top without pressing anything.
    te::Selectable* handlerAt(te::Vector2 p) { return uiSystem().hitTest(p).handler; }
    void tapOn(const te::Component& c) { runner.tap(centre(c)); }
    // Looks at the whole hierarchy, so a window whose own flag is on still counts as hidden under
    // an inactive parent. An unset reference counts as hidden too.
    bool shown(const te::Ref<Velo_Events>& w) { return w && w->gameObject().activeInHierarchy(); }

    // A level played to its end through the touch detector: the fills, then three taps to break.
    void completeLevel() {
        // This touch starts the run, and the fills are reported only after it. An ASSERT that
        // fails in this helper ends the helper alone; the calling test goes on to its own checks.
        runner.press({270, 300});
        runner.step(3);
        runner.release({270, 300});
        runner.step(2);
        // The fills are reported straight to the controller, since the fixture has no board to
        // paint: 1 + 1 reaches the requireCounter of 2.
        pc->UpdatePaintedCounter(1, false);
        pc->UpdatePaintedCounter(1, false);
        ASSERT_TRUE(runner.runUntil([this] { return pc->isBreakTapReady; }, 3));
        for (int i = 0; i < 3; ++i) {
            runner.tap({270, 300});
            runner.step(5);
        }
        ASSERT_TRUE(runner.runUntil([this] { return pc->isBreakFinished; }, 3));
        // Callers look at the banner and the next-level window right after this call, so they get
        // half a second to appear.
        runner.runFor(0.5f);
    }
};

}  // namespace

TEST(UiScene, BuildsTheLayerAndStartsOnTheMenu) {
    Fixture f;
    // The static instance has to be the manager of this very scene. The lines below read through
    // it, so a mismatch stops the test here.
    ASSERT_EQ(UI_Manager::instance, f.ui.manager.get());
    EXPECT_EQ(UI_Manager::instance->mainMenu.progress_level.get(), f.ui.progress_level.get());
    EXPECT_EQ(UI_Manager::instance->startGameTrigger.get(), f.ui.startGameTrigger.get());
    EXPECT_EQ(AudioManager::instance, f.ui.audio.get());
    EXPECT_EQ(CustomHaptic::instance, f.ui.haptic.get());
    EXPECT_TRUE(f.ui.menuView->isVisible());
    EXPECT_FALSE(f.ui.gameplayView->isVisible());
    EXPECT_FALSE(f.shown(f.ui.velo_NextLevel));
    EXPECT_FALSE(f.shown(f.ui.velo_BreakWindow));
    EXPECT_FALSE(f.shown(f.ui.velo_Settings));
    EXPECT_TRUE(f.shown(f.ui.velo_Tutorial)) << "a fresh install shows the tutorial";
    EXPECT_FALSE(f.ui.clearedText->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(f.ui.fadeSpr->alpha(), 0.0f);
    // Fresh install: music on, effects off, haptics on; all three switches read back the stored state.
    EXPECT_EQ(te::PlayerPrefs::getInt("isMusic", -1), 1);
    // The default of -1 is neither on nor off, so a key that was never written fails the check
    // instead of passing as 0.
    EXPECT_EQ(te::PlayerPrefs::getInt("isSound", -1), 0);
    EXPECT_EQ(te::PlayerPrefs::getInt("isHaptic", -1), 1);
    EXPECT_FLOAT_EQ(f.ui.audio->Background_AudioSource->volume, UiSceneData{}.music.volume);
}

TEST(UiScene, PressesReachTheTouchDetectorWhereNothingElseIs) {
    Fixture f;
    // Handlers are compared by address. Where the detector is expected, whatever is drawn above it
    // must let the press through, as the tutorial and the menu texts do; the settings button keeps
    // its own presses.
    te::Selectable* detector = f.ui.touchDetector.get();
    struct Case {
        const char* name;
        te::Vector2 at;
        te::Selectable* expect;
    } cases[] = {
        {"centre, over the tutorial and the menu texts", {270, 480}, detector},
        {"bottom corner", {5, 5}, detector},
        {"the title", Fixture::centre(*f.ui.menuLevel), detector},
        {"the settings button", Fixture::centre(*f.ui.settingsButton), f.ui.settingsButton.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.handlerAt(c.at), c.expect);
    }

    // A real press and release on the board reach the hub and start the game.
    std::vector<bool> seen;
    UI_Manager::onTouchDetectPressed += [&seen](bool s) { seen.push_back(s); };
    f.runner.press({270, 480});
    f.runner.step();
    EXPECT_TRUE(UI_Manager::isTouchDetectPressed);
    f.runner.release({270, 480});
    f.runner.runFor(0.5f);
    // Comparing the whole list also catches repeats: one press and one release give exactly two
    // notifications, in this order.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(GameData::isStarted);
    EXPECT_TRUE(f.ui.gameplayView->isVisible());
    EXPECT_FALSE(f.ui.menuView->isVisible());

    // The open settings window takes every press, so the board is not steered behind it.
    f.ui.velo_Settings->gameObject().setActive(true);
    f.runner.runFor(0.5f);
    // One point lies near the bottom edge and one at the centre, so the window must block the
    // whole height of the board and not just the area of its panel.
    EXPECT_NE(f.handlerAt({270, 20}), detector);
    EXPECT_NE(f.handlerAt({270, 480}), detector);
}

TEST(UiScene, SettingsSwitchesChangeTheStoredSettings) {
    Fixture f;
    f.tapOn(*f.ui.settingsButton);
    f.runner.runFor(0.5f);
    ASSERT_TRUE(f.shown(f.ui.velo_Settings));
    struct Case {
        const char* name;
        te::Toggle* toggle;
        const char* key;
        // The before values are those of a fresh install. Each switch is tapped once, so sound
        // goes from 0 to 1 while music and haptic go from 1 to 0.
        int before, after;
    } cases[] = {
        {"sound", f.ui.soundToggle.get(), "isSound", 0, 1},
        {"music", f.ui.musicToggle.get(), "isMusic", 1, 0},
        {"haptic", f.ui.hapticToggle.get(), "isHaptic", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* look = c.toggle->gameObject().getComponent<SettingsSwitch>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->featureOn(), c.before == 1);
        // Makes sure that the toggle itself is on top at its centre, so a failure after the tap
        // points at the switch and not at something covering it.
        EXPECT_EQ(f.handlerAt(Fixture::centre(*c.toggle)), c.toggle);
        f.tapOn(*c.toggle);
        f.runner.step();
        // The stored value and the look of the switch are checked separately, as one could change
        // without the other.
        EXPECT_EQ(te::PlayerPrefs::getInt(c.key, -1), c.after);
        EXPECT_EQ(look->featureOn(), c.after == 1);
    }
    EXPECT_FLOAT_EQ(f.ui.audio->Background_AudioSource->volume, 0.0f) << "music off keeps playing silently";
    EXPECT_TRUE(f.ui.hapticOffLine->activeSelf()) << "struck through while haptics are off";
    EXPECT_TRUE(f.ui.audio->effect_AudioSource->enabled());

    f.tapOn(*f.ui.closeSettingsButton);
    f.runner.runFor(0.5f);
    EXPECT_FALSE(f.shown(f.ui.velo_Settings));
}

TEST(UiScene, NextButtonGoesThroughItsGuard) {
    Fixture f;
    int accepted = 0;
    f.ui.nextGuard->clickEvents.at(0).OnClick += [&accepted] { ++accepted; };
    f.ui.velo_NextLevel->gameObject().setActive(true);
    f.runner.runFor(1.0f);  // the guard also holds for its lock time after start-up
    ASSERT_EQ(f.handlerAt(Fixture::centre(*f.ui.nextButton)), f.ui.nextButton.get());

    f.tapOn(*f.ui.nextButton);
    // Counted at the guard's own event, so this is the number of clicks let through and not the
    // number of taps.
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(f.pc->isReseting) << "the click reached NextLevel_Click";
    f.runner.runFor(0.3f);
    f.ui.nextButton->click();  // even a click by code is refused while the guard holds
    f.tapOn(*f.ui.nextButton);
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(f.ui.nextButton->interactable());
    // The waits bracket the lock: 0.3 s after the accepted tap the button still refuses, and after
    // another 0.8 s, about 1.1 s in all, it must take clicks again. A lock time outside that range
    // breaks this test.
    f.runner.runFor(0.8f);
    EXPECT_TRUE(f.ui.nextButton->interactable());
}

TEST(UiScene, CompletionShowsTheBannerAndTheNextLevelWindow) {
    Fixture f(3);
    f.completeLevel();
    ASSERT_TRUE(f.ui.clearedText->gameObject().activeInHierarchy());
    EXPECT_EQ(f.ui.clearedText->text(), "LEVEL 3\n CLEARED!");
    EXPECT_EQ(f.ui.lbl_Level->text(), "LEVEL 3");
    EXPECT_TRUE(f.shown(f.ui.velo_NextLevel));
    EXPECT_EQ(f.handlerAt(Fixture::centre(*f.ui.nextButton)), f.ui.nextButton.get());
    // The level number has already moved on to 4 here, while the banner and the label still name
    // the finished level 3.
    EXPECT_EQ(f.lc->CurrentLevel, 4);
}

// Draws the menu, the gameplay HUD and the next-level window offscreen. With TESSERA_UI_SHOTS set to
// a folder the pictures are kept there to be looked at.
TEST(UiScene, RendersTheScreensOffscreen) {
    // The context comes before the fixture, so it exists while the screens are built and is
    // released after them.
    auto gl = te::OffscreenContext::create(540, 960);
    if (!gl) GTEST_SKIP() << "no offscreen OpenGL on this machine";
    te::testing::TempDir dir;
    const char* keep = std::getenv("TESSERA_UI_SHOTS");
    // Without the variable the pictures go to a temporary folder, so writing them is tested either
    // way.
    const std::filesystem::path out = keep ? std::filesystem::path(keep) : dir.path();
    auto shot = [&](const char* name) {
        te::Picture p = te::FrameCapture::read();
        EXPECT_EQ(p.width, 540);
        EXPECT_TRUE(te::Png::write((out / name).string(), p));
        return p;
    };
    auto near = [](const te::Picture& p, te::Vector2 at, const te::Color& c) {
        // Picture rows count from the top and screen y from the bottom, hence the flip: in a
        // picture 960 high, y = 300 reads row 960 - 1 - 300 = 659. Each colour channel may be off
        // by less than 0.05; alpha is not compared.
        const auto px = p.pixel(static_cast<int>(at.x), p.height - 1 - static_cast<int>(at.y));
        return std::abs(px.r - c.r) < 0.05f && std::abs(px.g - c.g) < 0.05f && std::abs(px.b - c.b) < 0.05f;
    };
    // The fixture builds its screens from a default UiSceneData as well, so these are the colours
    // it was given.
    const UiSceneData look;
    Fixture f(3);
    f.runner.runFor(1.0f);
    te::Picture menu = shot("menu.png");
    // The colour checks sample beside a control's centre, to meet its plain background rather than
    // an icon or caption.
    EXPECT_TRUE(near(menu, Fixture::centre(*f.ui.settingsButton) + te::Vector2{30, 0}, look.colors.panel));

    f.runner.press({270, 300});
    f.runner.step(3);
    f.runner.release({270, 300});
    f.runner.runFor(1.5f);
    // One of the two required fills, so the HUD is pictured part way through the level.
    f.pc->UpdatePaintedCounter(1, false);
    f.runner.runFor(0.5f);
    te::Picture hud = shot("gameplay.png");
    EXPECT_TRUE(near(hud, Fixture::centre(*f.ui.lbl_currentLevel) + te::Vector2{0, 30}, look.colors.accent));

    f.completeLevel();
    te::Picture next = shot("next_level.png");
    EXPECT_TRUE(near(next, Fixture::centre(*f.ui.nextButton) + te::Vector2{-120, 0}, look.colors.good));

    f.ui.velo_Settings->gameObject().setActive(true);
    f.runner.runFor(0.6f);
    te::Picture settings = shot("settings.png");
    EXPECT_TRUE(near(settings, Fixture::centre(*f.ui.musicToggle) + te::Vector2{-40, 0}, look.colors.good))
        << "music is on";
    EXPECT_TRUE(near(settings, Fixture::centre(*f.ui.soundToggle) + te::Vector2{40, 0}, look.colors.muted))
        << "effects are off on a fresh install";
}
