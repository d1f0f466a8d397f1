#pragma once
// Runs a level from the player's first touch to the last filled hole: the game state, the start of
// play, the fill count with its haptic tap and progress bar, the end-game highlight, and (in
// PlayerController_Completion.cpp) the completion, reset, reload and skip of a level.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace te {
class GameObject;
class Text;
class ParticleSystem;
}  // namespace te

namespace tessera {

class Velo_Events;

class PlayerController : public te::Component {
public:
    enum class GAMESTATE { MAINMENU = 0, GAMEOVER = 1, GAMEPLAY = 2, NONE = 3 };

    static PlayerController* instance;
    /// The end-game highlight is on.
    static bool isMagnetism;

    GAMESTATE _gameState = GAMESTATE::MAINMENU;
    int PaintedCounter = 0;
    float levelPercentage = 0;
    float display_levelPercentage = 0;
    float hapicTimerWindow = 0.02f;
    float lastHapticTime = 0;
    te::Color flashColor = te::Color::white();
    bool isReadyToStart = true;
    bool isLevelFinished = false;
    bool isBreakMode = false;
    bool isBreakTapReady = false;
    bool isBreakFinished = false;
    bool isReseting = false;
    float FadeDuration = 0.45f;
    te::Tween dt_movingCube;
    te::Tween dt_emptyCubeFlash;

    te::Ref<te::GameObject> progressBar;
    te::Ref<te::GameObject> reloadParent, reloadBtn, skipBtn;
    te::Ref<te::Text> clearedText, lbl_Level;
    te::Ref<te::ParticleSystem> win_Fireworks;
    te::Ref<te::GameObject> breakTapAnimation;
    te::Ref<Velo_Events> velo_NextLevel, velo_TopButtons, velo_TopRightButtons, velo_TopButtonsGameplay,
        velo_BreakWindow;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Counts `amount` filled holes; the last one starts the completion sequence.
    void UpdatePaintedCounter(int amount, bool isTestMode);
    void TouchDetectPressed(bool State);
    void StartGame();
    void UpdateGUI();
    void ProgressUpdate();
    void DoMagnetism();
    void ResetVariables();
    void HideMenu_UI();
    void ApplyTutorial_Gesture();
    void on_XML_Update();

    // Completion and reset (PlayerController_Completion.cpp).
    /// Starts the completion sequence; isReload has no effect.
    void LevelFinished(bool isSkip, bool isReload);
    void NextLevel_Click();
    void ReloadGame();
    void SkipLevel();
    void Sucessfull_video();
    void VideoClosed() {}
    void CheckAds();

    /// The running completion or reset sequence, for tests and the trace.
    bool isCompleting() const;

private:
    /// A window shown by activating its object, or hidden through its closing animation; absent ones skipped.
    static void showWindow(const te::Ref<Velo_Events>& window, bool shown);
    static void hideWindow(const te::Ref<Velo_Events>& window);
    te::Routine LevelFinishedSequence(bool isSkip);
    te::Routine ResetGame();
    te::Routine SkipWait();
    te::RoutineId m_completion, m_reset, m_skipWait;
    bool m_resetBoardBuilt = false;  // the running reset has built the next board
    te::Tween m_progressTween;
};

}  // namespace tessera
