#include "settings/Game_Manager.h"

#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "settings/BannerAds.h"
#include "settings/XML_CONSTANTS.h"

namespace tessera {

Game_Manager* Game_Manager::instance = nullptr;
int Game_Manager::modeSelect = 0;
int Game_Manager::seassionCount = 0;
int Game_Manager::HighScore = 0;
int Game_Manager::CurrentScore = 0;
int Game_Manager::scoreTobeat = 0;
bool Game_Manager::isHighScoreReached = false;
int Game_Manager::global_gameover_Counter = 0;
BannerAds* Game_Manager::bannerAds = nullptr;

namespace {
te::StaticReset s_reset([] {
    Game_Manager::instance = nullptr;
    Game_Manager::modeSelect = 0;
    Game_Manager::seassionCount = 0;
    Game_Manager::HighScore = 0;
    Game_Manager::CurrentScore = 0;
    Game_Manager::scoreTobeat = 0;
    Game_Manager::isHighScoreReached = false;
    Game_Manager::global_gameover_Counter = 0;
    Game_Manager::bannerAds = nullptr;
});

constexpr int kFrameRate = 60;
constexpr float kBannerDelay = 8.0f;
}  // namespace

void Game_Manager::Awake() {
    instance = this;
    modeSelect = mode_game == _GAMEMODE::MULTI_PLAYER ? 1 : 0;
    ReadData();
    // The saved mode wins over the scene's.
    if (modeSelect == 0)
        mode_game = _GAMEMODE::SINGLE_PLAYER;
    else if (modeSelect == 1)
        mode_game = _GAMEMODE::MULTI_PLAYER;
    te::Time::setTargetFrameRate(kFrameRate);
    startRoutine(KeepFrameRate());
    ++seassionCount;
    if (isBannerRequestEnabled) BannerLoadDealyed();
    WriteData();
}

void Game_Manager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Game_Manager::OnApplicationPause(bool) {
    WriteData();
}

void Game_Manager::ReadData() {
    HighScore = te::PlayerPrefs::getInt("HighScore", 0);
    seassionCount = te::PlayerPrefs::getInt("seassionCount", 0);
    modeSelect = te::PlayerPrefs::getInt("modeSelect", modeSelect);
    global_gameover_Counter = te::PlayerPrefs::getInt("global_gameover_Counter", global_gameover_Counter);
}

void Game_Manager::WriteData() {
    te::PlayerPrefs::setInt("HighScore", HighScore);
    te::PlayerPrefs::setInt("seassionCount", seassionCount);
    te::PlayerPrefs::setInt("modeSelect", modeSelect);
    te::PlayerPrefs::setInt("global_gameover_Counter", global_gameover_Counter);
}

void Game_Manager::Reset() {
    scoreTobeat = GetScoreToBeat();
    isHighScoreReached = false;
}

int Game_Manager::GetScoreToBeat() const {
    return HighScore;
}

void Game_Manager::SaveHighScore() {
    if (CurrentScore <= HighScore) return;
    if (scoreTobeat != 0) isHighScoreReached = true;
    HighScore = CurrentScore;
    // Stored at once: a run killed before its next pause would lose the unlock it earned.
    te::PlayerPrefs::setInt("HighScore", HighScore);
}

void Game_Manager::BannerLoadDealyed() {
    stopRoutine(m_banner);
    m_banner = startRoutine(DelayedBanner());
}

te::Routine Game_Manager::KeepFrameRate() {
    // Something else may change the target (a quality profile, a plug-in): put it back every 5 s.
    for (;;) {
        te::Time::setTargetFrameRate(kFrameRate);
        co_await fpsCheck;
    }
}

te::Routine Game_Manager::DelayedBanner() {
    co_await te::wait(kBannerDelay);
    // Decided at this moment only: a later tuning update does not bring the request back.
    const XML_CONSTANTS* x = XML_CONSTANTS::instance;
    if (x && x->VARIABLE.BANNER_ENABLED != 0) requestBottomBanner();
}

void Game_Manager::requestBottomBanner() {
    ++bannerRequestCount;
    BannerAds* ads = bannerAds;
    if (!ads || !ads->LoadBottomBanner()) return;
    // Before the consent decision the ad layer ignores the request; a player in the consent region
    // who answers later would never get the banner. Ask again when that first answer arrives.
    if (!ads->AwaitingConsent() || m_bannerAwaitsConsent) return;
    m_bannerAwaitsConsent = true;
    listen(ads->BannerLoadAllowed(), [this] {
        if (!m_bannerAwaitsConsent) return;
        m_bannerAwaitsConsent = false;
        requestBottomBanner();
    });
}

}  // namespace tessera
