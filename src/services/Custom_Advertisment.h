#pragma once
// The one component through which the game asks for ads: rewarded videos tagged with a reward
// type, interstitials and the banner. Keeps the interstitial pacing counters, keeps ads preloaded,
// forwards rewarded-video outcomes through class-wide lists, and reports impressions and clicks.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace tessera {

class Custom_Advertisment : public te::Component {
public:
    enum class REWARD_TYPE : int32_t {
        CONTINUE = 0,
        COINEARN = 1,
        CHARACTER_EARN = 2,
        BOOSTERS = 3,
        OFFLINE_EARN = 4,
        GAMEOVER_COIN_EARN = 5,
        SKIP_CHALLENGE = 6,
        THEME_EARN = 7,
    };
    enum class BANNER_POSITION { TOP = 0, BOTTOM = 1 };
    using REWARDVIDEOCOMPLETE = te::Event<>;
    using REWARDVIDEOINCOMPLETE = te::Event<>;
    using REWARDVIDEOFAILED = te::Event<>;

    static Custom_Advertisment* instance;

    REWARD_TYPE rewardType = REWARD_TYPE::CONTINUE;
    bool isIntersitialAllowed = true;
    /// Raised when the first consent decision arrives inside the consent region.
    te::Event<> dealyBannerLoadAction;

    static bool isAdPlaying;
    static bool isGamePlaying;
    static int ad_counter;
    static float ad_timer;  ///< real-clock play seconds since the last interstitial
    static float RewardWaitDuration;
    /// The alert when no video came in time, and its button (scene data, in the device language).
    static std::string videoNotAvailableText, okText;
    static int AD_GDPR_FLAG;
    static REWARDVIDEOCOMPLETE a_onRewardVideoComplete;
    static REWARDVIDEOINCOMPLETE a_onRewardVideoInComplete;
    static REWARDVIDEOFAILED a_onRewardVideoFailed;
    /// For listeners of a closed interstitial (the level run controller). The wrapper's own
    /// interstitial-closed list is not forwarded here, so nothing raises it yet.
    static te::Event<> a_onVideoInterstitialClosed;

    /// True if a rewarded video is ready; isForced has no effect.
    bool isRewardVideoAvailable(bool isForced = false) const;
    void Show_Reward_Video(REWARD_TYPE type);
    bool isInterstitialAvailable() const;
    void Show_Interstitial();
    void Fetch_Reward_Video();
    void Fetch_Interstitial();
    void Load_Banner(BANNER_POSITION pos);
    /// Every consent decision passes through here.
    void UpdateGDPR(int flag, bool isEuropeRegion);

    /// The wait of a rewarded-video request, run by the requester's own component when no video was
    /// ready: a busy indicator for up to RewardWaitDuration; as soon as one is ready, `again` makes the
    /// request anew (availability check first); otherwise the "not available" alert.
    static te::Routine WaitForRewardVideo(std::function<void()> again);

    // Handlers of the wrapper's callbacks.
    void OnRewardVideoComplete();
    void OnRewardVideoClosed();
    void OnRewardVideoFailed();
    void OnBannerDisplayed();
    void OnBannerClicked();
    void OnInterstitialDisplayed();
    void OnInterstitialClicked();
    void OnRewardVideoDisplayed();
    void OnRewardVideoClicked();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    te::Routine PreloadRewarded();
    te::Routine PreloadInterstitial();
};

}  // namespace tessera
