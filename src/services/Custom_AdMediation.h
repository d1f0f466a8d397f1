#pragma once
// The thin layer between the game's ad orchestration and the ad network: picks the ad unit ids,
// initialises the network, passes consent on, guards every load with the ad layer's consent flag,
// and turns the network's events into parameterless class-wide callbacks.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/AdService.h"

namespace tessera {

struct ID_CONTAINER {
    std::string Description;  ///< for the editor only
    std::string SDK_KEY;
    std::string _Banner_ID;
    std::string _Interstitial_ID;
    std::string _RewardVideo_ID;
};

class Custom_AdMediation : public te::Component {
public:
    enum class Position { TOP = 0, BOTTOM = 1 };

    static Custom_AdMediation* instance;

    // Scene data.
    bool isTestSuiteActive = false;
    std::vector<ID_CONTAINER> _ID_CONTAINER_ANDROID;
    std::vector<ID_CONTAINER> _ID_CONTAINER_IOS;
    int activeContainerIndex = 0;
    /// How the local ad network behaves (fill delays and rates, consent state, A/B variables).
    te::AdNetworkConfig networkConfig;

    std::vector<ID_CONTAINER> _ACTIVE_ID_CONTAINER;
    std::string activeSDK_Key, activeBannerID, activeRewardID, activeInterstitialID;
    /// Raised once when the network has finished initialising.
    te::Event<> onSdkInitialized;
    bool isBannerLoaded = false;

    static te::Event<> onBannerLoaded, onBannerFailed, onBannerClicked;
    static te::Event<> onVideoInterstitialClosed, onVideoInterstitialClicked, onVideoInterstitialDisplayed,
        onVideoInterstitialStarted;
    static te::Event<> onRewardVideoClosed, onRewardVideoDisplayed, onRewardVideoComplete,
        onRewardVideoFailed, onRewardVideoClicked, onRewardVideoStarted, onRewardVideoInComplete;

    void Fetch_Reward_Video();
    void Fetch_Interstitial();
    bool isRewardVideoAvailable() const;
    bool isInterstitialAvailable() const;
    void Show_Reward_Video();
    void Show_Interstitial();
    void Load_Banner(Position pos);
    void Show_Banner();
    void Hide_Banner();
    void Destroy_Banner();
    void GrantConsent();
    void RevokeConsent();
    void ShowTestSuite();

    /// The network behind this wrapper.
    te::AdService& network() const;
    bool isSdkInitialized() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSdkInitialized(te::ConsentDialogState state);
    void subscribe();
};

}  // namespace tessera
