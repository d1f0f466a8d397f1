#pragma once
// The local ad network behind the game's ad mediation layer. Loads fill after a configured delay
// with a configured fill rate; a shown interstitial or rewarded video is a full-screen placeholder
// with a countdown (drawn by the UI layer from showing()); a rewarded video pays out when its
// countdown ends. Tests turn autoFill off and drive it by script (fill, fail, payOut, close).
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneSystem.h"
#include "engine/math/Color.h"
#include "engine/platform/AdService.h"

namespace te {

class Scene;

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };

class AdNetwork : public SceneSystem, public AdService {
public:
    /// The placeholder on screen.
    struct Showing {
        AdFormat format;
        std::string unit;
        float remaining;       ///< countdown seconds left
        bool rewarded;         ///< the reward was paid
        bool clicked = false;  ///< a click was reported: one per impression, as a network counts
    };
    struct Banner {
        std::string unit;
        AdBannerPosition position;
        Color background;
        bool loaded;
        bool visible;
    };

    explicit AdNetwork(Scene& scene);
    int order() const override { return 50; }

    /// Replaces the configuration; takes effect for later requests.
    void configure(AdNetworkConfig config) override;
    const AdNetworkConfig& config() const { return m_config; }

    /// Starts initialisation with the publisher's key; onInitialized follows after the delay. Once only.
    void initialize(std::string_view sdkKey) override;
    bool isInitialized() const override { return m_initialized; }
    const std::string& sdkKey() const { return m_sdkKey; }
    /// Consent as last passed on by the game; nullopt until then.
    void setHasUserConsent(bool consent) override { m_consent = consent; }
    std::optional<bool> hasUserConsent() const { return m_consent; }
    /// An A/B variable, or nullopt when the configuration has none of that name.
    std::optional<std::string> variable(std::string_view name) const override;
    /// Loads the A/B variables (they come with the configuration, so this only counts the call).
    void loadVariables() override { ++m_variableLoads; }
    int variableLoads() const { return m_variableLoads; }

    /// Requests an ad; ignored while one of that format is loading or loaded, or before initialisation.
    void loadInterstitial(std::string_view unit) override;
    void loadRewarded(std::string_view unit) override;
    bool isInterstitialReady(std::string_view unit) const override;
    bool isRewardedReady(std::string_view unit) const override;
    /// Shows the loaded ad as a placeholder; logged and ignored when none is ready or one is showing.
    void showInterstitial(std::string_view unit) override;
    void showRewarded(std::string_view unit) override;

    /// Creates the banner and starts its load; ignored while a banner exists.
    void createBanner(std::string_view unit, AdBannerPosition position, Color background) override;
    void showBanner(std::string_view unit) override;
    void hideBanner(std::string_view unit) override;
    void destroyBanner(std::string_view unit) override;
    void showMediationDebugger() override { ++m_debuggerOpened; }
    int debuggerOpened() const { return m_debuggerOpened; }

    const std::optional<Showing>& showing() const { return m_showing; }
    const std::optional<Banner>& banner() const { return m_banner; }
    /// Load requests received so far, per format (tests check that nothing was asked).
    int loadRequests(AdFormat f) const { return m_loadRequests[static_cast<int>(f)]; }

    // Script: what a test (or the overlay's buttons) does to the network.
    /// Answers the pending load of that format now: filled.
    void fill(AdFormat f);
    /// Answers the pending load of that format now: no fill.
    void fail(AdFormat f);
    /// Ends the countdown of the shown placeholder now (a rewarded one pays out).
    void payOut();
    /// The close button: hides the placeholder (a rewarded one closed early pays nothing).
    void close();
    /// A click on the shown placeholder (reported once per impression), or on the banner when
    /// nothing is shown.
    void click();
    bool isLoading(AdFormat f) const { return m_slots[static_cast<int>(f)].loading; }

    void onUpdate(float dt, float unscaledDt) override;

private:
    struct Slot {
        std::string unit;
        bool loading = false;
        bool loaded = false;
        float due = 0;  // seconds left until the answer
    };
    void requestLoad(AdFormat f, std::string_view unit);
    void answer(AdFormat f, bool filled);
    bool drawFill(AdFormat f);
    void show(AdFormat f, std::string_view unit);
    const AdFormatConfig& formatConfig(AdFormat f) const;

    AdNetworkConfig m_config;
    std::mt19937 m_rng;
    std::string m_sdkKey;
    bool m_initStarted = false;
    bool m_initialized = false;
    float m_initDue = 0;
    std::optional<bool> m_consent;
    Slot m_slots[3];
    int m_loadRequests[3] = {0, 0, 0};
    std::optional<Showing> m_showing;
    std::optional<Banner> m_banner;
    int m_variableLoads = 0;
    int m_debuggerOpened = 0;
};

}  // namespace te
