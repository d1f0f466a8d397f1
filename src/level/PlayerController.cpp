/*
 * Drives play from the first touch to the last fill. Awake subscribes to touch, tuning and ad
 * events; a press reaches StartGame, which sets GameData::isStarted, and later levels are set
 * running by ResetGame instead. Each accepted fill goes through UpdatePaintedCounter, which moves
 * the progress bar, turns on the highlight near the end and hands over to LevelFinished at the
 * required count. isBreakMode, isLevelFinished and isReseting decide whether fills and taps count.
 */
#include "level/PlayerController.h"

#include <string>

#include "collection/ThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationButton.h"
#include "engine/ui/Text.h"
#include "level/Cell.h"
#include "level/Level_Creator.h"
#include "level/NewJoyStick.h"
#include "level/Tutorial_Manager.h"
#include "services/Custom_Advertisment.h"
#include "settings/GameData.h"
#include "settings/XML_CONSTANTS.h"
#include "ui/CustomHaptic.h"
#include "ui/UI_Manager.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

PlayerController* PlayerController::instance = nullptr;
bool PlayerController::isMagnetism = false;

namespace {
// Both statics outlive any one controller, so they are registered here to be put back to their
// starting values.
te::StaticReset s_reset([] {
    PlayerController::instance = nullptr;
    PlayerController::isMagnetism = false;
});

// Null while no XML_CONSTANTS exists, so each caller brings its own fallback. The pointer leads
// into that instance, which is why it is fetched at each use and not stored.
const CONSTATNS* tuning() {
    return XML_CONSTANTS::instance ? &XML_CONSTANTS::instance->VARIABLE : nullptr;
}
}  // namespace

// With `shown` false this switches the object off directly, without the CustomDisable that
// hideWindow uses.
void PlayerController::showWindow(const te::Ref<Velo_Events>& window, bool shown) {
    if (Velo_Events* e = window.get()) VeloGlobal::CustomActive(&e->gameObject(), shown);
}

void PlayerController::hideWindow(const te::Ref<Velo_Events>& window) {
    if (Velo_Events* e = window.get()) e->CustomDisable();
}

void PlayerController::Awake() {
    instance = this;
    listen(XML_CONSTANTS::on_XML_Loaded, [this] { on_XML_Update(); });
    listen(Custom_Advertisment::a_onRewardVideoComplete, [this] { Sucessfull_video(); });
    listen(UI_Manager::onTouchDetectPressed, [this](bool s) { TouchDetectPressed(s); });
    listen(Custom_Advertisment::a_onVideoInterstitialClosed, [this] { VideoClosed(); });
}

void PlayerController::OnDestroy() {
    // A controller destroyed after a newer one has taken over must not clear the newer one's
    // pointer.
    if (instance == this) instance = nullptr;
}

void PlayerController::Start() {
    VeloGlobal::CustomActive(progressBar.get(), false);
    // Must precede UpdateGUI, which works out the progress from the counter zeroed here.
    ResetVariables();
    UpdateGUI();
    VeloGlobal::CustomActive(reloadBtn.get(), false);
    hideWindow(velo_TopButtonsGameplay);
    invoke("ApplyTutorial_Gesture", 0.6f, [this] { ApplyTutorial_Gesture(); });
    // The constants may have loaded before Awake began to listen, so their current state is
    // applied once by hand.
    on_XML_Update();
}

void PlayerController::ApplyTutorial_Gesture() {
    if (Level_Creator::instance && Level_Creator::instance->CurrentLevel == 1 && Tutorial_Manager::instance)
        showWindow(Tutorial_Manager::instance->velo_Tutorial, true);
}

void PlayerController::on_XML_Update() {
    if (const CONSTATNS* t = tuning())
        VeloGlobal::CustomActive(reloadParent.get(), t->RELOAD_BUTTON_STATUS != 0);
}

// Clears the per-level state. isBreakMode, isReseting and isReadyToStart are left alone, as they
// follow the break phase, the reset and the first start. The shown percentage drops to zero too,
// so the next bar tween starts from an empty bar.
void PlayerController::ResetVariables() {
    isLevelFinished = false;
    PaintedCounter = 0;
    levelPercentage = display_levelPercentage = 0;
    isMagnetism = false;
    isBreakTapReady = false;
    isBreakFinished = false;
}

void PlayerController::TouchDetectPressed(bool State) {
    if (!State) return;
    if (isReadyToStart) {
        if (Level_Creator::instance && Level_Creator::instance->CurrentLevel == 1) {
            invoke("HideTutorial", 1.0f, [] {
                // Runs a second later, so the manager is looked up again instead of being
                // captured.
                if (Tutorial_Manager::instance) hideWindow(Tutorial_Manager::instance->velo_Tutorial);
            });
        }
        StartGame();
    }
    // isBreakTapReady comes on one second after the completion starts, so presses made before that
    // break nothing.
    if (isBreakMode && isBreakTapReady && Level_Creator::instance) Level_Creator::instance->DoBreakEffect();
}

void PlayerController::StartGame() {
    if (GameData::isStarted) return;
    isReadyToStart = false;
    Custom_Advertisment::isGamePlaying = true;
    GameData::isStarted = true;
    VeloGlobal::CustomActive(progressBar.get(), true);
    hideWindow(velo_TopButtons);
    hideWindow(velo_TopRightButtons);
    invoke("ShowGameplayButtons", 1.0f, [this] {
        showWindow(velo_TopButtonsGameplay, true);
        VeloGlobal::CustomActive(reloadBtn.get(), true);
    });
    invoke("EnableJoyStick", 0.3f, [] { NewJoyStick::isJoyStickEnabled = true; });
}

void PlayerController::Update() {
    if (_gameState == GAMESTATE::MAINMENU && UI_Manager::isTouchDetectPressed) {
        // Leaving MAINMENU before the click makes a held touch start the menu's exit once.
        // ResetGame puts the state back to MAINMENU, so the next level's touch passes here again.
        _gameState = GAMESTATE::GAMEPLAY;
        Custom_Advertisment::isGamePlaying = true;
        HideMenu_UI();
    }
}

void PlayerController::HideMenu_UI() {
    hideWindow(velo_TopButtons);
    if (UI_Manager::instance)
        if (auto* t = UI_Manager::instance->startGameTrigger.get()) t->click();
}

void PlayerController::UpdatePaintedCounter(int amount, bool /*isTestMode*/) {
    if (isLevelFinished || isBreakMode) return;
    // The board under a reset's fade is about to be replaced: a fill there must not start a
    // completion that would then run on the next board. Fills of the new board, built while the
    // fade still covers the screen (its heap may stand on holes), count.
    if (isReseting && !m_resetBoardBuilt) return;
    const float now = te::Time::time();
    // Limits the haptics, not the counting. With a window of 0.02, fills at 1.000 and 1.010 give
    // one tap, and a fill at 1.030 gives the next. The time moves on only when the window has
    // passed, so a steady stream still taps at intervals.
    if (now - lastHapticTime > hapicTimerWindow) {
        lastHapticTime = now;
        const int kind = tuning() ? tuning()->HIT_FEEDBACK : 0;
        if (CustomHaptic* h = CustomHaptic::instance) {
            switch (kind) {
                case 0:
                    h->Trigger_Light();
                    break;
                case 1:
                    h->Trigger_SelectionChange();
                    break;
                case 2:
                    h->Trigger_Success();
                    break;
                case 3:
                    h->Trigger_Error();
                    break;
                default:
                    break;
            }
        }
    }
    PaintedCounter += amount;
    UpdateGUI();
    const int require = Level_Creator::instance ? Level_Creator::instance->requireCounter : 0;
    if (PaintedCounter == require) {
        // Must be set before the call: the completion sequence waits for isBreakMode to become
        // false, and would otherwise run straight past the break phase.
        isBreakMode = true;
        LevelFinished(false, false);
    }
    // In 64 bits: the tuning value comes from outside and must not overflow the subtraction.
    const long long magnet = tuning() ? tuning()->MIN_CUBE_MAGNETISM : 5;
    // With 200 holes and the fallback of 5, the highlight starts at the 195th fill.
    if (PaintedCounter == static_cast<long long>(require) - magnet) DoMagnetism();
}

void PlayerController::UpdateGUI() {
    Level_Creator* lc = Level_Creator::instance;
    const int require = lc ? lc->requireCounter : 0;
    // 50 of 200 gives 0.25; a board that requires nothing gives 0 instead of a division by zero.
    levelPercentage = require != 0 ? static_cast<float>(PaintedCounter) / static_cast<float>(require) : 0.0f;
    if (UI_Manager* ui = UI_Manager::instance; ui && lc) {
        if (auto* t = ui->mainMenu.lbl_currentLevel.get()) t->setText(std::to_string(lc->CurrentLevel));
        if (auto* t = ui->mainMenu.lbl_destLevel.get()) t->setText(std::to_string(lc->CurrentLevel + 1));
    }
    ProgressUpdate();
}

void PlayerController::ProgressUpdate() {
    // From 85% on the bar moves faster: at 180 of 200 it arrives 0.09 s after the fill instead of
    // 0.3 s.
    const float duration = levelPercentage < 0.85f ? 0.3f : 0.09f;
    auto write = [this] {
        if (UI_Manager* ui = UI_Manager::instance)
            if (auto* img = ui->mainMenu.progress_level.get()) img->setFillAmount(display_levelPercentage);
    };
    // Each call starts a new tween from the value shown now. An older, slower one still running
    // would finish after it and leave the bar at a stale value, so it gives way.
    VeloGlobal::Velo_KillTween(m_progressTween);
    m_progressTween = te::Tween::to(
                          this, [this] { return display_levelPercentage; },
                          [this](float v) { display_levelPercentage = v; }, levelPercentage, duration)
                          .setEase(te::Ease::Linear)
                          .onUpdate(write)
                          .onComplete(write);
}

void PlayerController::DoMagnetism() {
    if (isMagnetism) return;
    // Both tweens loop without end, so one left from an earlier level would keep writing to the
    // same material beside the new one.
    VeloGlobal::Velo_KillTween(dt_movingCube);
    VeloGlobal::Velo_KillTween(dt_emptyCubeFlash);
    isMagnetism = true;
    ThemeManager* theme = ThemeManager::instance;
    if (!theme) return;
    // The open holes become visible in the flash material.
    if (Level_Creator* lc = Level_Creator::instance) {
        for (auto& ref : lc->emptyCubeList) {
            Cell* hole = ref.get();
            // An enabled collider marks a hole as still open; filled holes and dead references are
            // passed over.
            if (!hole || !hole->bc || !hole->bc->enabled()) continue;
            if (hole->mr) {
                // The material is shared, so the single tween below flashes all these holes in
                // step.
                hole->mr->setSharedMaterial(theme->emptyCubeFlash_Mat);
                hole->mr->setEnabled(true);
            }
        }
    }
    // The loose cubes take the outline look in their own colour.
    te::Material* cubes = theme->movingcube_Mat_Instance.get();
    te::Material* outline = theme->movingCubeOutline_Mat.get();
    if (cubes && outline) {
        // The colour is read before the shader changes and written into the outline material
        // first, because copying the outline's properties would otherwise replace the cubes'
        // colour with the outline's.
        const te::Color c = cubes->color();
        cubes->setShader(outline->shader());
        outline->setColor(c);
        cubes->CopyPropertiesFromMaterial(*outline);
        // A colour pulse, back and forth for ever.
        auto mat = theme->movingcube_Mat_Instance;
        // Goes to the changed colour in 0.35 s and back in the same time. The completion sequence
        // ends it through dt_movingCube.
        dt_movingCube = te::Tween::to(
                            this, [mat] { return mat->color(); }, [mat](te::Color v) { mat->setColor(v); },
                            VeloGlobal::Color_DarkenLight(c, 1.8f), 0.35f)
                            .setLoops(-1, te::LoopType::Yoyo)
                            .setDelay(0.15f);
    }
    // The open holes flash from black to flashColor.
    if (auto flash = theme->emptyCubeFlash_Mat) {
        // The tween starts from the material's current colour, and an earlier flash may have
        // stopped halfway, so black is set first.
        flash->setColor(te::Color::black());
        dt_emptyCubeFlash = te::Tween::to(
                                this, [flash] { return flash->color(); },
                                [flash](te::Color v) { flash->setColor(v); }, flashColor, 0.22f)
                                .setLoops(-1, te::LoopType::Yoyo)
                                .setDelay(0.1f);
    }
}

}  // namespace tessera
