// The end of a level: the completion sequence, the reset behind the white fade, reload, skip by
// rewarded video and the interstitial pacing check.
#include <string>

#include "collection/Character_cls_New.h"
#include "collection/ThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/NavigationButton.h"
#include "engine/ui/Text.h"
#include "level/Level_Creator.h"
#include "level/NewJoyStick.h"
#include "level/PlayerController.h"
#include "level/WiperController.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_Analytics.h"
#include "services/Custom_Attribution.h"
#include "services/Custom_ID.h"
#include "services/Custom_LeaderBoard.h"
#include "services/Custom_PushNotification.h"
#include "services/Custom_SocialSDK.h"
#include "services/Custom_Vexo_CrossPromo.h"
#include "settings/GameData.h"
#include "settings/Game_Manager.h"
#include "settings/XML_CONSTANTS.h"
#include "ui/AudioManager.h"
#include "ui/CustomHaptic.h"
#include "ui/Custom_Android_Rating.h"
#include "ui/LocalizeString.h"
#include "ui/UI_Links.h"
#include "ui/UI_Manager.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

namespace {

// The level just advanced: level-gated characters may unlock, and the badges follow.
void checkCharacterUnlocks() {
    if (Character_cls_New* c = Character_cls_New::instance) {
        c->CheckForUnlock();
        c->RefreshNofication();
    }
}

// The rating window's rules (it may not be in a test's scene).
void checkForRating(bool isDirect) {
    if (Custom_Android_Rating::instace) Custom_Android_Rating::instace->CheckForRating(isDirect);
}
}  // namespace

// The ids stay set after their routines have ended, so each one is also checked for still running.
bool PlayerController::isCompleting() const {
    return (m_completion && isRoutineRunning(m_completion)) || (m_reset && isRoutineRunning(m_reset));
}

void PlayerController::LevelFinished(bool isSkip, bool /*isReload*/) {
    // A call that ends at once (no level running) must not hide a sequence that is still running.
    const te::RoutineId id = startRoutine(LevelFinishedSequence(isSkip));
    if (isRoutineRunning(id)) m_completion = id;
}

te::Routine PlayerController::LevelFinishedSequence(bool isSkip) {
    // A level that is not running cannot be finished twice.
    if (!GameData::isStarted) co_return;
    // Play stops: fills no longer count and the highlight's colour pulse ends.
    if (Custom_Vexo_CrossPromo::instance) Custom_Vexo_CrossPromo::instance->isCrossPromoReady = true;
    isBreakTapReady = false;
    isMagnetism = false;
    VeloGlobal::Velo_KillTween(dt_movingCube);
    GameData::isStarted = false;
    isLevelFinished = true;
    Level_Creator* lc = Level_Creator::instance;
    // The break phase opens; the tap hint only on the first levels.
    if (!isSkip) {
        VeloGlobal::CustomActive(breakTapAnimation.get(), lc && lc->CurrentLevel < 6);
        invoke("ShowBreakWindow", 0.8f, [this] { showWindow(velo_BreakWindow, true); });
        invoke("BreakTapReady", 1.0f, [this] { isBreakTapReady = true; });
    }
    // The joystick lets go, so a held finger does not steer into the next level.
    if (NewJoyStick::instance) NewJoyStick::instance->Reset();
    NewJoyStick::isJoyStickEnabled = false;
    co_await te::wait(0.02f);
    // A skip breaks nothing; otherwise the picture's wave plays before the taps.
    if (isSkip) {
        co_await te::wait(0.01f);
    } else {
        if (lc) lc->DoPatternEffect();
        co_await te::wait(1.2f);
    }
    // Each tap breaks part of the board until the last break clears isBreakMode; a skip passes at once.
    VeloGlobal::CustomActive(skipBtn.get(), false);
    Custom_Advertisment::isGamePlaying = false;
    co_await te::until([this] { return !isBreakMode; });
    co_await te::endOfFrame();
    // Banner, fireworks, sound.
    VeloGlobal::CustomActive(progressBar.get(), false);
    lc = Level_Creator::instance;
    const int level = lc ? lc->CurrentLevel : 0;
    const std::string levelText = std::to_string(level);
    if (!isSkip) {
        if (CustomHaptic::instance) CustomHaptic::instance->Trigger_Error();
        if (auto* t = clearedText.get()) {
            t->gameObject().setActive(true);
            t->setText(LocalizeString::phrase("LEVEL ") + levelText + "\n " +
                       LocalizeString::phrase("CLEARED!"));
        }
        if (auto* f = win_Fireworks.get()) {
            f->gameObject().setActive(true);
            f->play();
        }
    }
    if (AudioManager::instance)
        AudioManager::instance->PlayOneShot(AudioManager::instance->clip_LevelComplete);
    co_await te::endOfFrame();
    // Reports, in this order.
    Custom_SocialSDK::LogLevelFailed("levelComplete", levelText);
    Custom_Analytics::LogLevelFailed("levelComplete", level);
    Custom_Attribution::AF_LevelComplete("af_level_achieved", levelText);
    Custom_LeaderBoard::PostScore(Custom_ID::GetLevelLeaderBoardName(), level);
    if (auto* t = lbl_Level.get()) t->setText(LocalizeString::phrase("LEVEL ") + levelText);
    if (!isSkip) {
        showWindow(velo_NextLevel, true);
        showWindow(velo_TopRightButtons, true);
        hideWindow(velo_TopButtonsGameplay);
    }
    // The score is the highest level completed (the level-gated themes wait for it); then the level
    // number advances and is saved at once.
    Game_Manager::CurrentScore = level;
    if (Game_Manager* gm = Game_Manager::instance) gm->SaveHighScore();
    if ((lc = Level_Creator::instance)) {
        lc->CurrentLevel += 1;
        lc->WriteData();
    }
    checkCharacterUnlocks();
    isBreakFinished = true;
    // A skip moves on by itself; a played level waits for the next-level button.
    if (isSkip) NextLevel_Click();
}

void PlayerController::NextLevel_Click() {
    // A second press during a reset is ignored, so it neither starts another reset nor counts as
    // another move for the ads.
    if (isReseting) return;
    // The delay equals the length of the fade in ResetGame, so an interstitial comes up when the
    // screen is already white.
    invoke("CheckAds", 0.45f, [this] { CheckAds(); });
    isReseting = true;
    // Cleared before the routine starts, so that fills on the old board are refused from now until
    // the new one is built.
    m_resetBoardBuilt = false;
    m_reset = startRoutine(ResetGame());
}

// Swaps the board while the white fade hides it. The order matters: cover the screen, restore the
// materials, clear the counters, build the level, uncover, and only then set the game running.
te::Routine PlayerController::ResetGame() {
    // The white fade covers the screen.
    FadeDuration = 0.45f;
    if (Custom_Vexo_CrossPromo::instance) Custom_Vexo_CrossPromo::instance->HideCrossPromo_Visual();
    if (UI_Manager::instance) UI_Manager::instance->DoFadeForward(te::Color::white(), 0.45f);
    co_await te::wait(0.45f);
    // Undo the highlight look of the loose cubes.
    showWindow(velo_TopRightButtons, false);
    showWindow(velo_TopButtonsGameplay, true);
    if (ThemeManager* theme = ThemeManager::instance;
        theme && theme->movingcube_Mat_Instance && theme->backupMovingCube) {
        // DoMagnetism altered this material in place, so it is also restored in place, and
        // whatever uses the instance keeps it.
        theme->movingcube_Mat_Instance->setShader(theme->backupMovingCube->shader());
        theme->movingcube_Mat_Instance->CopyPropertiesFromMaterial(*theme->backupMovingCube);
    }
    co_await te::wait(0.12f);
    // The scooper, the HUD and the board of the new level.
    VeloGlobal::CustomActive(reloadBtn.get(), true);
    if (WiperController::instance) WiperController::instance->Reset();
    if (auto* t = clearedText.get()) t->gameObject().setActive(false);
    if (auto* f = win_Fireworks.get()) f->gameObject().setActive(false);
    showWindow(velo_NextLevel, false);
    // The fill count has to be zero before m_resetBoardBuilt lets fills count again, or those of
    // the old board would carry over.
    ResetVariables();
    if (Custom_Advertisment::instance) Custom_Advertisment::instance->isIntersitialAllowed = true;
    if (Level_Creator::instance) Level_Creator::instance->CreateLevel(-1);
    // From here on UpdatePaintedCounter accepts fills, although the reset is still running.
    m_resetBoardBuilt = true;
    co_await te::wait(0.05f);
    // The fade clears.
    UpdateGUI();
    VeloGlobal::CustomActive(skipBtn.get(), true);
    VeloGlobal::CustomActive(progressBar.get(), true);
    // The fade takes 0.45 * 1.2 = 0.54 s but the wait below only 0.45 s, so the level comes alive
    // just before the last of the white is gone.
    if (UI_Manager::instance) UI_Manager::instance->DoFadeBackward(te::Color::white(), FadeDuration * 1.2f);
    co_await te::wait(0.45f);
    // Plays are counted when the new board shows, not when a level ends.
    Level_Creator::levelPlayCounter += 1;
    // Saved after the increment, so the stored count includes this board. Reloads and skips come
    // through here too and are counted.
    if (Level_Creator::instance) Level_Creator::instance->WriteData();
    // Notifications are asked for after a few plays, when the player knows the game.
    if (Level_Creator::levelPlayCounter == 3) {
        co_await te::wait(0.02f);
        if (Custom_PushNotification::instance) Custom_PushNotification::instance->RegisterForNotif();
    }
    // The rating prompt at a few milestones of plays.
    const int plays = Level_Creator::levelPlayCounter;
    // The count rises by one for each reset, so comparing for equality asks once at each of these
    // marks.
    if (plays == 15 || plays == 35 || plays == 60) {
        co_await te::wait(0.02f);
        if (UI_Links::instance) UI_Links::instance->CheckForRating();
        checkForRating(true);
    }
    // The next level runs at once.
    checkForRating(false);
    // Set here directly, because StartGame is reached only through isReadyToStart. Without it
    // LevelFinishedSequence would return at its first step.
    GameData::isStarted = true;
    invoke("EnableJoyStick", 0.1f, [] { NewJoyStick::isJoyStickEnabled = true; });
    if (UI_Manager::instance)
        if (auto* t = UI_Manager::instance->gameOverTrigger.get()) t->click();
    _gameState = GAMESTATE::MAINMENU;
    // Cleared only near the end, so next-level and reload presses are ignored for the whole reset.
    isReseting = false;
    co_await te::nextFrame();
}

void PlayerController::ReloadGame() {
    // During the break phase the completion sequence is still waiting for taps, so a reload is
    // refused.
    if (isBreakMode) return;
    // A reload while a reset runs would start no reset of its own, yet would lower the level the
    // running one builds (a double press after a completion would replay the level before).
    if (isReseting) return;
    // After a completion the number has already moved on. Having finished 7, CurrentLevel is 8 and
    // goes back to 7, so that the reset builds the same level again. Before a completion it is
    // left alone.
    if (isBreakFinished && Level_Creator::instance) Level_Creator::instance->CurrentLevel -= 1;
    hideWindow(velo_BreakWindow);
    NextLevel_Click();
}

// Shows a rewarded video if one is ready; the level is skipped later, when the reward event
// reaches Sucessfull_video. Otherwise a routine waits for a video and is given this method to call
// again.
void PlayerController::SkipLevel() {
    Custom_Advertisment* ads = Custom_Advertisment::instance;
    if (!ads) return;
    if (ads->isRewardVideoAvailable(true)) {
        ads->Show_Reward_Video(Custom_Advertisment::REWARD_TYPE::CONTINUE);
        Custom_SocialSDK::Log_Event("LevelSkip_Reward_Video");
        Custom_Attribution::Log_Event("RV_LevelSkip");
        Custom_Analytics::Log_Event("LevelSkip_Reward_Video");
        return;
    }
    // One wait at a time is enough, so repeated presses do not pile up routines that would each
    // call back.
    if (m_skipWait && isRoutineRunning(m_skipWait)) return;
    m_skipWait = startRoutine(Custom_Advertisment::WaitForRewardVideo([this] { SkipLevel(); }));
}

void PlayerController::Sucessfull_video() {
    // The listener hears every completed reward video, so the type is checked to skip the level
    // only for CONTINUE.
    if (Custom_Advertisment::instance &&
        Custom_Advertisment::instance->rewardType == Custom_Advertisment::REWARD_TYPE::CONTINUE)
        LevelFinished(true, false);
}

// Decides after each move to another board whether an interstitial is due. The counter rises even
// when a later check returns, so moves made below the minimum level count as well.
void PlayerController::CheckAds() {
    // Every move on counts.
    Custom_Advertisment::ad_counter += 1;
    Custom_Advertisment* ads = Custom_Advertisment::instance;
    Level_Creator* lc = Level_Creator::instance;
    if (!ads || !lc || !XML_CONSTANTS::instance) return;
    const CONSTATNS& v = XML_CONSTANTS::instance->VARIABLE;
    // CurrentLevel has already advanced to the next level here.
    if (lc->CurrentLevel < v.MIN_LEVEL_FOR_AD || !ads->isIntersitialAllowed) return;
    const bool ready = ads->isInterstitialAvailable();
    const bool byCount = Custom_Advertisment::ad_counter >= v.FREQUENCY_NUMBER;
    const bool byTime = Custom_Advertisment::ad_timer >= v.FREQUENCY_DURATION;
    bool show = false;
    // With a number of 3 and a duration of 60, type 0 shows an ad from the third move on, type 1
    // once the timer reaches 60, and type 2 at whichever comes first. Other types show none.
    switch (static_cast<int>(v.FREQUENCY_TYPE)) {
        case 0:
            show = byCount && ready;
            break;
        case 1:
            show = byTime && ready;
            break;
        case 2:
            show = (byCount || byTime) && ready;
            break;
        default:
            break;
    }
    // When an ad is due but not ready, the counters are kept, so the next move tries again.
    if (!show) return;
    // Both paces start again from the interstitial shown.
    Custom_Advertisment::ad_counter = 0;
    // Both measures restart together, whichever one led to the ad, so the next one is paced from
    // this moment.
    Custom_Advertisment::ad_timer = 0;
    ads->Show_Interstitial();
    Custom_Attribution::Log_Event("VideoIntersitial");
    Custom_SocialSDK::Log_Event("VideoIntersitial");
    Custom_Analytics::Log_Event("VideoIntersitial");
}

}  // namespace tessera
