/*
 * Serves the game's ad requests through the mediation component and sends the outcomes back
 * through static lists. Awake hooks the handlers to the mediation's events, and Start launches two
 * endless routines that keep asking for rewarded videos and interstitials. Those repeated requests
 * matter because a fetch made before the consent decision, or without a mediation, is dropped.
 * Pacing values, consent flag and outcome lists are static and so shared by the whole game, while
 * the reward type belongs to the instance.
 */
#include "services/Custom_Advertisment.h"

#include <algorithm>

#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/NativeDialogs.h"
#include "services/Custom_AdMediation.h"
#include "services/Custom_Analytics.h"
#include "services/Custom_Attribution.h"
#include "services/Custom_GDPR.h"

namespace tessera {

Custom_Advertisment* Custom_Advertisment::instance = nullptr;
bool Custom_Advertisment::isAdPlaying = false;
bool Custom_Advertisment::isGamePlaying = false;
int Custom_Advertisment::ad_counter = 0;
float Custom_Advertisment::ad_timer = 0;
float Custom_Advertisment::RewardWaitDuration = 20;
std::string Custom_Advertisment::videoNotAvailableText = "Sorry, video not available right now";
std::string Custom_Advertisment::okText = "OK";
// 2 means that no decision has been made yet; the mediation loads nothing while the flag has this
// value.
int Custom_Advertisment::AD_GDPR_FLAG = 2;
Custom_Advertisment::REWARDVIDEOCOMPLETE Custom_Advertisment::a_onRewardVideoComplete;
Custom_Advertisment::REWARDVIDEOINCOMPLETE Custom_Advertisment::a_onRewardVideoInComplete;
Custom_Advertisment::REWARDVIDEOFAILED Custom_Advertisment::a_onRewardVideoFailed;
te::Event<> Custom_Advertisment::a_onVideoInterstitialClosed;

namespace {
using A = Custom_Advertisment;
// Repeats the starting values of the definitions above, so a default changed in one place must be
// changed in the other.
te::StaticReset s_reset([] {
    A::instance = nullptr;
    A::isAdPlaying = false;
    A::isGamePlaying = false;
    A::ad_counter = 0;
    A::ad_timer = 0;
    A::RewardWaitDuration = 20;
    A::videoNotAvailableText = "Sorry, video not available right now";
    A::okText = "OK";
    A::AD_GDPR_FLAG = 2;
    A::a_onRewardVideoComplete.clear();
    A::a_onRewardVideoInComplete.clear();
    A::a_onRewardVideoFailed.clear();
    A::a_onVideoInterstitialClosed.clear();
});

Custom_AdMediation* mediation() {
    return Custom_AdMediation::instance;
}

// Each service gets the same occurrence under its own event name, so both names have to be passed.
void report(const char* attribution, const char* analytics) {
    Custom_Attribution::Log_Event(attribution);
    Custom_Analytics::Log_Event(analytics);
}
}  // namespace

void Custom_Advertisment::Awake() {
    instance = this;
    // Each mediation event is mapped once, here.
    te::Ref<Custom_Advertisment> self(this);
    // Turns a member function into a listener. The static lists can outlive this component, so the
    // listener goes through a Ref and does nothing once that gives null.
    auto on = [self](void (Custom_Advertisment::*handler)()) {
        return [self, handler] {
            if (auto* a = self.get()) (a->*handler)();
        };
    };
    Custom_AdMediation::onRewardVideoComplete += on(&A::OnRewardVideoComplete);
    Custom_AdMediation::onRewardVideoClosed += on(&A::OnRewardVideoClosed);
    Custom_AdMediation::onRewardVideoFailed += on(&A::OnRewardVideoFailed);
    Custom_AdMediation::onBannerLoaded += on(&A::OnBannerDisplayed);
    Custom_AdMediation::onBannerClicked += on(&A::OnBannerClicked);
    Custom_AdMediation::onVideoInterstitialDisplayed += on(&A::OnInterstitialDisplayed);
    Custom_AdMediation::onVideoInterstitialClicked += on(&A::OnInterstitialClicked);
    Custom_AdMediation::onRewardVideoDisplayed += on(&A::OnRewardVideoDisplayed);
    Custom_AdMediation::onRewardVideoClicked += on(&A::OnRewardVideoClicked);
}

void Custom_Advertisment::Start() {
    startRoutine(PreloadRewarded());
    startRoutine(PreloadInterstitial());
}

void Custom_Advertisment::Update() {
    // Play time only, on the real clock: menus and the time scale do not count.
    if (isGamePlaying) ad_timer += te::Time::unscaledDeltaTime();
}

void Custom_Advertisment::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Requests fall at about 0, 4, 12 and 20 seconds, then every 8. The early second one catches a
// first request that came before the network or the consent decision was ready.
te::Routine Custom_Advertisment::PreloadRewarded() {
    Fetch_Reward_Video();
    co_await te::wait(4.0f);
    Fetch_Reward_Video();
    for (;;) {
        co_await te::wait(8.0f);
        Fetch_Reward_Video();
    }
}

// Requests fall at about 8, 18 and 28 seconds, so the first one comes after two rewarded requests.
te::Routine Custom_Advertisment::PreloadInterstitial() {
    co_await te::wait(8.0f);
    for (;;) {
        Fetch_Interstitial();
        co_await te::wait(10.0f);
    }
}

bool Custom_Advertisment::isRewardVideoAvailable(bool /*isForced*/) const {
    return mediation() && mediation()->isRewardVideoAvailable();
}

// The type is stored before the video starts, so that listeners of a_onRewardVideoComplete can
// tell which reward to grant. Callers check availability first.
void Custom_Advertisment::Show_Reward_Video(REWARD_TYPE type) {
    rewardType = type;
    isAdPlaying = true;
    if (mediation()) mediation()->Show_Reward_Video();
}

bool Custom_Advertisment::isInterstitialAvailable() const {
    return mediation() && mediation()->isInterstitialAvailable();
}

void Custom_Advertisment::Show_Interstitial() {
    if (mediation()) mediation()->Show_Interstitial();
}

// Two flags guard a load: GDPR_FLAG here and AD_GDPR_FLAG inside the mediation. Both must have
// left 2 before a request reaches the network.
void Custom_Advertisment::Fetch_Reward_Video() {
    if (Custom_GDPR::GDPR_FLAG == 2 || !mediation()) return;
    mediation()->Fetch_Reward_Video();
}

void Custom_Advertisment::Fetch_Interstitial() {
    if (Custom_GDPR::GDPR_FLAG == 2 || !mediation()) return;
    mediation()->Fetch_Interstitial();
}

void Custom_Advertisment::Load_Banner(BANNER_POSITION pos) {
    if (Custom_GDPR::GDPR_FLAG == 2 || !mediation()) return;
    mediation()->Load_Banner(pos == BANNER_POSITION::TOP ? Custom_AdMediation::Position::TOP
                                                         : Custom_AdMediation::Position::BOTTOM);
}

// The new flag is stored before anything is raised or fetched, because the mediation reads it to
// decide whether to load. Going from 2 to 1 inside the region raises the banner action and fetches
// a video; a later change from 1 to 0 only stores the value.
void Custom_Advertisment::UpdateGDPR(int flag, bool isEuropeRegion) {
    const bool first = AD_GDPR_FLAG == 2;
    AD_GDPR_FLAG = flag;
    if (first && isEuropeRegion) dealyBannerLoadAction();
    if (first) Fetch_Reward_Video();
}

// Static, so it uses no member of the ad component and can run on the requester. It ends in one of
// three ways: a video becomes ready, the time runs out, or the routine is destroyed while waiting.
te::Routine Custom_Advertisment::WaitForRewardVideo(std::function<void()> again) {
    // Busy indicator while a video may still arrive. If the requester's object goes away
    // mid-wait the routine ends here, and the indicator must not stay up with nobody to hide it.
    struct BusyGuard {
        bool armed = true;
        ~BusyGuard() {
            if (armed && te::NativeDialogs::isBusyIndicatorShown()) te::NativeDialogs::hideBusyIndicator();
        }
    } guard;
    te::NativeDialogs::showBusyIndicator();
    // With the default of 20, the wait lasts up to 20 seconds. A duration of zero or less skips
    // the loop and goes straight to the alert.
    const double end = te::Time::timeAsDouble() + RewardWaitDuration;
    while (te::Time::timeAsDouble() < end) {
        co_await te::nextFrame();
        // The instance is looked up again each frame, since it can be destroyed or replaced during
        // the wait.
        if (instance && instance->isRewardVideoAvailable()) {
            te::NativeDialogs::hideBusyIndicator();
            guard.armed = false;  // `again` may start a new wait with its own indicator
            if (again) again();   // the request anew, with the same reward
            co_return;
        }
    }
    // No video in time.
    guard.armed = false;
    te::NativeDialogs::hideBusyIndicator();
    te::NativeDialogs::showAlert(videoNotAvailableText, "", {{okText, nullptr}});
}

// Listeners grant the reward first, then the interstitial pacing is eased. A timer of 50 drops to
// 20, and one of 10 drops to -20, which has to be played off before it counts up from zero again.
// The counter goes from 3 to 2 but never below 0.
void Custom_Advertisment::OnRewardVideoComplete() {
    a_onRewardVideoComplete();
    ad_timer -= 30;
    ad_counter = std::max(0, ad_counter - 1);
    isIntersitialAllowed = false;
}

void Custom_Advertisment::OnRewardVideoClosed() {
    isAdPlaying = false;
}

// Raised by a failed load, not a failed showing, so listeners also hear of background preloads
// that found nothing. The retry after 2 seconds comes on top of the regular preload loop.
void Custom_Advertisment::OnRewardVideoFailed() {
    a_onRewardVideoFailed();
    invoke("Fetch_Reward_Video", 2.0f, [this] { Fetch_Reward_Video(); });
}

// Hooked to the banner's loaded event, which the mediation raises just before it shows the banner.
void Custom_Advertisment::OnBannerDisplayed() {
    report("af_Banner_Displayed", "fb_Banner_Displayed");
}
void Custom_Advertisment::OnBannerClicked() {
    report("af_Banner_Clicked", "fb_Banner_Clicked");
}
void Custom_Advertisment::OnInterstitialDisplayed() {
    report("af_Interstitial_Displayed", "fb_Interstitial_Displayed");
}
void Custom_Advertisment::OnInterstitialClicked() {
    report("af_Interstitial_Clicked", "fb_Interstitial_Clicked");
}
void Custom_Advertisment::OnRewardVideoDisplayed() {
    report("af_RewardVideo_Displayed", "fb_RewardVideo_Displayed");
}
void Custom_Advertisment::OnRewardVideoClicked() {
    report("af_RewardVideo_Clicked", "fb_RewardVideo_Clicked");
}

}  // namespace tessera
