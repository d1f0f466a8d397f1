#pragma once
// What the game's ad mediation layer asks of an ad network: initialise, pass consent on, load and
// show interstitials and rewarded videos, place a banner, read A/B variables, and hear back through
// events. The implementation is a scene system that src/app installs; without one nothing ever
// initialises or fills (a scene built without the app).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/platform/AdNetworkConfig.h"

namespace te {

class Scene;

enum class AdBannerPosition { Top = 0, Bottom = 1 };

class AdService {
public:
    virtual ~AdService() = default;

    /// The ad network of `scene`: the installed one, else one that never fills. Lives as long as the scene.
    static AdService& of(Scene& scene);
    /// Makes `find` the way of() reaches a scene's network; null goes back to one that never fills.
    static void install(AdService& (*find)(Scene&));

    /// Replaces the configuration; takes effect for later requests.
    virtual void configure(AdNetworkConfig config) = 0;
    /// Starts initialisation with the publisher's key; onInitialized follows. Once only.
    virtual void initialize(std::string_view sdkKey) = 0;
    /// True once onInitialized was raised.
    virtual bool isInitialized() const = 0;
    /// Passes the player's consent on.
    virtual void setHasUserConsent(bool consent) = 0;
    /// An A/B variable, or nullopt when the network has none of that name.
    virtual std::optional<std::string> variable(std::string_view name) const = 0;
    /// Asks the network to refresh its A/B variables.
    virtual void loadVariables() = 0;

    /// Requests an ad; ignored while one of that format is loading or loaded, or before initialisation.
    virtual void loadInterstitial(std::string_view unit) = 0;
    /// Requests a rewarded video, as loadInterstitial.
    virtual void loadRewarded(std::string_view unit) = 0;
    /// True while a loaded interstitial of `unit` waits to be shown.
    virtual bool isInterstitialReady(std::string_view unit) const = 0;
    /// True while a loaded rewarded video of `unit` waits to be shown.
    virtual bool isRewardedReady(std::string_view unit) const = 0;
    /// Shows the loaded interstitial; ignored when none is ready or an ad is showing.
    virtual void showInterstitial(std::string_view unit) = 0;
    /// Shows the loaded rewarded video; ignored when none is ready or an ad is showing.
    virtual void showRewarded(std::string_view unit) = 0;

    /// Creates the banner and starts its load; ignored while a banner exists.
    virtual void createBanner(std::string_view unit, AdBannerPosition position, Color background) = 0;
    /// Shows the created banner.
    virtual void showBanner(std::string_view unit) = 0;
    /// Hides the banner, keeping it.
    virtual void hideBanner(std::string_view unit) = 0;
    /// Removes the banner.
    virtual void destroyBanner(std::string_view unit) = 0;
    /// Opens the network's debugging screen.
    virtual void showMediationDebugger() = 0;

    // Events, raised on the main thread in the frame they happen.
    Event<ConsentDialogState> onInitialized;
    Event<> onBannerLoaded, onBannerLoadFailed, onBannerClicked;
    Event<> onInterstitialLoaded, onInterstitialLoadFailed, onInterstitialDisplayed, onInterstitialHidden,
        onInterstitialClicked;
    Event<> onRewardedLoaded, onRewardedLoadFailed, onRewardedDisplayed, onRewardedHidden, onRewardedClicked;
    /// The reward was earned: label and amount of the ad unit's reward.
    Event<const std::string&, int> onRewardReceived;
};

}  // namespace te
