/*
 * Picks the ad network for a scene: the installed finder's when there is one, otherwise a system
 * that ignores every request and raises no events. The finder is a single pointer shared by all
 * scenes and read anew on each lookup, so install() changes later lookups only; references handed
 * out before stay as they were.
 */
#include "engine/platform/AdService.h"

#include "engine/core/Scene.h"

namespace te {

namespace {

// A scene system, so that its events live and die with the scene like the implementation's would.
class NoAds final : public AdService, public SceneSystem {
public:
    explicit NoAds(Scene&) {}
    void configure(AdNetworkConfig) override {}
    // onInitialized is not raised here, so code that waits for it before loading ads never gets
    // that far.
    void initialize(std::string_view) override {}
    bool isInitialized() const override { return false; }
    void setHasUserConsent(bool) override {}
    std::optional<std::string> variable(std::string_view) const override { return std::nullopt; }
    void loadVariables() override {}
    void loadInterstitial(std::string_view) override {}
    void loadRewarded(std::string_view) override {}
    bool isInterstitialReady(std::string_view) const override { return false; }
    bool isRewardedReady(std::string_view) const override { return false; }
    void showInterstitial(std::string_view) override {}
    void showRewarded(std::string_view) override {}
    void createBanner(std::string_view, AdBannerPosition, Color) override {}
    void showBanner(std::string_view) override {}
    void hideBanner(std::string_view) override {}
    void destroyBanner(std::string_view) override {}
    void showMediationDebugger() override {}
};

AdService& (*s_find)(Scene&) = nullptr;

}  // namespace

AdService& AdService::of(Scene& scene) {
    return s_find ? s_find(scene) : scene.system<NoAds>();
}

void AdService::install(AdService& (*find)(Scene&)) {
    s_find = find;
}

}  // namespace te
