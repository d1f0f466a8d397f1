/*
 * Passes ad requests to the ad network and raises the network's events again as static lists.
 * Awake configures the network and subscribes, Start picks the ids and initialises it, and the
 * initialised event then starts the consent check and the first rewarded load. Loads are dropped
 * silently until a consent decision exists, so callers have to ask again later. Shows and
 * readiness checks do not look at consent.
 */
#include "services/Custom_AdMediation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticRegistry.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_GDPR.h"

namespace tessera {

Custom_AdMediation* Custom_AdMediation::instance = nullptr;
te::Event<> Custom_AdMediation::onBannerLoaded, Custom_AdMediation::onBannerFailed,
    Custom_AdMediation::onBannerClicked;
te::Event<> Custom_AdMediation::onVideoInterstitialClosed, Custom_AdMediation::onVideoInterstitialClicked,
    Custom_AdMediation::onVideoInterstitialDisplayed, Custom_AdMediation::onVideoInterstitialStarted;
te::Event<> Custom_AdMediation::onRewardVideoClosed, Custom_AdMediation::onRewardVideoDisplayed,
    Custom_AdMediation::onRewardVideoComplete, Custom_AdMediation::onRewardVideoFailed,
    Custom_AdMediation::onRewardVideoClicked, Custom_AdMediation::onRewardVideoStarted,
    Custom_AdMediation::onRewardVideoInComplete;

namespace {
using M = Custom_AdMediation;
// The static lists outlive any one component, so the reset drops the listeners together with the
// instance. A static event added to the class has to be added here as well, or its listeners
// survive the reset.
te::StaticReset s_reset([] {
    M::instance = nullptr;
    for (te::Event<>* e :
         {&M::onBannerLoaded, &M::onBannerFailed, &M::onBannerClicked, &M::onVideoInterstitialClosed,
          &M::onVideoInterstitialClicked, &M::onVideoInterstitialDisplayed, &M::onVideoInterstitialStarted,
          &M::onRewardVideoClosed, &M::onRewardVideoDisplayed, &M::onRewardVideoComplete,
          &M::onRewardVideoFailed, &M::onRewardVideoClicked, &M::onRewardVideoStarted,
          &M::onRewardVideoInComplete})
        e->clear();
});

// Removes spaces and tabs anywhere in the text, not just at the ends: " ab c" becomes "abc". Line
// breaks are kept.
std::string withoutBlanks(std::string s) {
    std::erase_if(s, [](unsigned char c) { return c == ' ' || c == '\t'; });
    return s;
}

// The flag is 2 until a decision arrives. This tells whether there was a decision, not which one
// it was.
bool consentKnown() {
    return Custom_Advertisment::AD_GDPR_FLAG != 2;
}
}  // namespace

te::AdService& Custom_AdMediation::network() const {
    return te::AdService::of(scene());
}
bool Custom_AdMediation::isSdkInitialized() const {
    return network().isInitialized();
}

// Subscribing here, ahead of the initialize call in Start, ensures that the initialised event
// finds its listener.
void Custom_AdMediation::Awake() {
    instance = this;
    network().configure(networkConfig);
    subscribe();
}

void Custom_AdMediation::subscribe() {
    // The relays below hold their target by reference, which works because each target is a static
    // event.
    te::AdService& n = network();
    // Each network event is relayed to the game's list while this mediation lives.
    auto relay = [this](te::Event<>& from, te::Event<>& to) { listen(from, [&to] { to(); }); };
    listen(n.onInitialized, [this](te::ConsentDialogState s) { OnSdkInitialized(s); });
    // The game's listeners run first, so they still see isBannerLoaded as it was before this load.
    // The banner is then shown without a further request.
    listen(n.onBannerLoaded, [this] {
        onBannerLoaded();
        isBannerLoaded = true;
        Show_Banner();
    });
    relay(n.onBannerLoadFailed, onBannerFailed);
    relay(n.onBannerClicked, onBannerClicked);
    relay(n.onInterstitialHidden, onVideoInterstitialClosed);
    relay(n.onInterstitialClicked, onVideoInterstitialClicked);
    relay(n.onInterstitialDisplayed, onVideoInterstitialDisplayed);
    relay(n.onRewardedLoadFailed, onRewardVideoFailed);
    relay(n.onRewardedDisplayed, onRewardVideoDisplayed);
    // The network's reward label and amount mean nothing to the game.
    listen(n.onRewardReceived, [](const std::string&, int) { onRewardVideoComplete(); });
    // Closing one video schedules the load of the next 0.2 seconds later, after the close
    // listeners have run.
    listen(n.onRewardedHidden, [this] {
        onRewardVideoClosed();
        invoke("Fetch_Reward_Video", 0.2f, [this] { Fetch_Reward_Video(); });
    });
    relay(n.onRewardedClicked, onRewardVideoClicked);
}

void Custom_AdMediation::Start() {
    // The platform's identifier sets, with blanks pasted into unit ids removed.
    _ACTIVE_ID_CONTAINER = _ID_CONTAINER_ANDROID;
    // The loop edits a copy, so the list set in the scene keeps its text. Only the three unit ids
    // are stripped; SDK_KEY is passed on as entered.
    for (ID_CONTAINER& c : _ACTIVE_ID_CONTAINER) {
        c._Banner_ID = withoutBlanks(c._Banner_ID);
        c._Interstitial_ID = withoutBlanks(c._Interstitial_ID);
        c._RewardVideo_ID = withoutBlanks(c._RewardVideo_ID);
    }
    // The chosen set's key and unit ids; an index that names no set leaves ads empty.
    if (activeContainerIndex >= 0 && activeContainerIndex < static_cast<int>(_ACTIVE_ID_CONTAINER.size())) {
        // With two sets configured, indexes 0 and 1 pass the check above; -1 and 2 go to the error
        // branch.
        const ID_CONTAINER& c = _ACTIVE_ID_CONTAINER[static_cast<size_t>(activeContainerIndex)];
        activeSDK_Key = c.SDK_KEY;
        activeBannerID = c._Banner_ID;
        activeInterstitialID = c._Interstitial_ID;
        activeRewardID = c._RewardVideo_ID;
    } else {
        te::Log::error("ads: activeContainerIndex {} names no identifier set ({} configured); ads stay empty",
                       activeContainerIndex, _ACTIVE_ID_CONTAINER.size());
    }
    // The key goes to the network, which initialises.
    network().initialize(activeSDK_Key);
}

void Custom_AdMediation::OnDestroy() {
    // If a newer component has already taken over the pointer, destroying the older one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

// Listeners of onSdkInitialized run first, then the consent check, then the load. An unknown
// region is handled like one where the dialog does not apply. The load comes last so that it can
// use a decision made during the check; if there is still none, it does nothing, and UpdateGDPR
// asks again once the decision arrives.
void Custom_AdMediation::OnSdkInitialized(te::ConsentDialogState state) {
    onSdkInitialized();
    if (Custom_GDPR* g = Custom_GDPR::instance) {
        switch (state) {
            case te::ConsentDialogState::Applies:
                g->CheckForDialog(true);
                break;
            case te::ConsentDialogState::DoesNotApply:
            case te::ConsentDialogState::Unknown:
                g->CheckForDialog(false);
                break;
        }
    }
    Fetch_Reward_Video();
    if (isTestSuiteActive) ShowTestSuite();
}

void Custom_AdMediation::Fetch_Reward_Video() {
    if (consentKnown() && isSdkInitialized()) network().loadRewarded(activeRewardID);
}

void Custom_AdMediation::Fetch_Interstitial() {
    if (consentKnown() && isSdkInitialized()) network().loadInterstitial(activeInterstitialID);
}

bool Custom_AdMediation::isRewardVideoAvailable() const {
    return network().isRewardedReady(activeRewardID);
}
bool Custom_AdMediation::isInterstitialAvailable() const {
    return network().isInterstitialReady(activeInterstitialID);
}
// Nothing is checked here, so callers ask isRewardVideoAvailable first.
void Custom_AdMediation::Show_Reward_Video() {
    network().showRewarded(activeRewardID);
}
void Custom_AdMediation::Show_Interstitial() {
    network().showInterstitial(activeInterstitialID);
}

// Asks only for the creation of the banner. It appears through the loaded event, whose handler
// calls Show_Banner, and once that event has come further calls return at once.
void Custom_AdMediation::Load_Banner(Position pos) {
    if (!consentKnown() || isBannerLoaded) return;
    network().createBanner(activeBannerID,
                           pos == Position::TOP ? te::AdBannerPosition::Top : te::AdBannerPosition::Bottom,
                           te::Color(0.5f, 0.5f, 0.5f, 1.0f));
}

void Custom_AdMediation::Show_Banner() {
    if (isSdkInitialized()) network().showBanner(activeBannerID);
}
void Custom_AdMediation::Hide_Banner() {
    if (isSdkInitialized()) network().hideBanner(activeBannerID);
}
void Custom_AdMediation::Destroy_Banner() {
    if (isSdkInitialized()) network().destroyBanner(activeBannerID);
}
// Sets the network's own consent value. The flag that guards the loads is AD_GDPR_FLAG, which is
// set separately in UpdateGDPR.
void Custom_AdMediation::GrantConsent() {
    network().setHasUserConsent(true);
}
void Custom_AdMediation::RevokeConsent() {
    network().setHasUserConsent(false);
}
void Custom_AdMediation::ShowTestSuite() {
    network().showMediationDebugger();
}

}  // namespace tessera
