#pragma once
// Session count, high score and game mode (saved), the frame-rate keeper, and the delayed request
// of the bottom banner.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tessera {

class BannerAds;

class Game_Manager : public te::Component {
public:
    enum class _GAMEMODE { SINGLE_PLAYER = 0, MULTI_PLAYER = 1 };

    static Game_Manager* instance;
    /// Where the banner request goes; the scene connects it (unset: the request goes nowhere).
    static BannerAds* bannerAds;
    static int modeSelect;
    /// Launches, this one included; stored at every launch.
    static int seassionCount;
    static int HighScore;
    static int CurrentScore;
    static int scoreTobeat;
    static bool isHighScoreReached;
    static int global_gameover_Counter;

    // Scene data.
    _GAMEMODE mode_game = _GAMEMODE::SINGLE_PLAYER;
    bool isBannerRequestEnabled = true;  // the build's test settings may switch the banner off

    /// The frame-rate keeper's wait, made once and reused.
    te::WaitSeconds fpsCheck{5.0f};
    /// Banner loads asked of the ad component so far.
    int bannerRequestCount = 0;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void ReadData();
    void WriteData();
    void Reset();
    int GetScoreToBeat() const;
    void SaveHighScore();
    /// Starts the delayed banner request again.
    void BannerLoadDealyed();

private:
    te::Routine KeepFrameRate();
    te::Routine DelayedBanner();
    void requestBottomBanner();
    te::RoutineId m_banner;
    bool m_bannerAwaitsConsent = false;  ///< the 8 s request came before the consent decision
};

}  // namespace tessera
