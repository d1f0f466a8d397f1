/*
 * Simulates an ad network with timers that onUpdate counts down. Each format has one slot that
 * goes from idle to loading to loaded, and answer() is the single place where a load ends, whether
 * the timer or a script ends it. Showing a loaded ad empties its slot and fills m_showing, which
 * lasts until close(). Nothing loads before initialisation has finished. State is changed before
 * the matching event is raised, so a handler sees the new state and can make the next call itself.
 */
#include "engine/platform/local/AdNetwork.h"

#include "engine/core/Log.h"
#include "engine/platform/OutsideRecorder.h"

namespace te {

namespace {
int idx(AdFormat f) {
    return static_cast<int>(f);
}
const char* formatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded video";
    }
    return "?";
}
}  // namespace

// Seeds from the default configuration, which is ready because m_config is declared before m_rng.
AdNetwork::AdNetwork(Scene&) : m_rng(m_config.seed) {}

void AdNetwork::configure(AdNetworkConfig config) {
    m_config = std::move(config);
    // Restarts the fill draws, so the same seed and the same order of draws give the same results.
    // Countdowns already running keep the time they have left.
    m_rng.seed(m_config.seed);
}

void AdNetwork::initialize(std::string_view sdkKey) {
    // A second call changes nothing, not even the key.
    if (m_initStarted) return;
    if (sdkKey.empty()) Log::warning("ads: initialising without an SDK key; set it in the services data");
    m_sdkKey = std::string(sdkKey);
    m_initStarted = true;
    m_initDue = m_config.initDelaySeconds;
}

std::optional<std::string> AdNetwork::variable(std::string_view name) const {
    auto it = m_config.variables.find(std::string(name));
    if (it == m_config.variables.end()) return std::nullopt;
    return it->second;
}

const AdFormatConfig& AdNetwork::formatConfig(AdFormat f) const {
    switch (f) {
        case AdFormat::Banner:
            return m_config.banner;
        case AdFormat::Interstitial:
            return m_config.interstitial;
        case AdFormat::Rewarded:
            break;
    }
    return m_config.rewarded;
}

void AdNetwork::requestLoad(AdFormat f, std::string_view unit) {
    if (!m_initialized) return;
    // Counted before the busy check, so a request that the slot turns down still shows up in
    // loadRequests().
    ++m_loadRequests[idx(f)];
    Slot& s = m_slots[idx(f)];
    if (s.loading || s.loaded) return;  // one at a time per format, as a mediation SDK does
    s.unit = std::string(unit);
    s.loading = true;
    s.due = formatConfig(f).fillDelaySeconds;
}

void AdNetwork::loadInterstitial(std::string_view unit) {
    requestLoad(AdFormat::Interstitial, unit);
}
void AdNetwork::loadRewarded(std::string_view unit) {
    requestLoad(AdFormat::Rewarded, unit);
}

bool AdNetwork::isInterstitialReady(std::string_view unit) const {
    const Slot& s = m_slots[idx(AdFormat::Interstitial)];
    return s.loaded && s.unit == unit;
}
bool AdNetwork::isRewardedReady(std::string_view unit) const {
    const Slot& s = m_slots[idx(AdFormat::Rewarded)];
    return s.loaded && s.unit == unit;
}

void AdNetwork::answer(AdFormat f, bool filled) {
    Slot& s = m_slots[idx(f)];
    // Only a pending load can be answered, so fill() or fail() on an idle or already loaded slot
    // does nothing and raises no event.
    if (!s.loading) return;
    s.loading = false;
    s.loaded = filled;
    switch (f) {
        case AdFormat::Banner:
            if (!m_banner) return;  // destroyed while loading
            if (filled) {
                m_banner->loaded = true;
                onBannerLoaded();
            } else {
                // Cleared before the event, so a handler of the failure can call createBanner() at
                // once; while m_banner is set, that call is ignored.
                m_banner.reset();  // a failed banner can be created again
                s.loaded = false;
                onBannerLoadFailed();
            }
            return;
        case AdFormat::Interstitial:
            filled ? onInterstitialLoaded() : onInterstitialLoadFailed();
            return;
        case AdFormat::Rewarded:
            filled ? onRewardedLoaded() : onRewardedLoadFailed();
            return;
    }
}

bool AdNetwork::drawFill(AdFormat f) {
    // A replay takes the recorded answer; a recording keeps what the draw gave.
    if (OutsideRecorder::replaying()) {
        // The recorded entry must be for the same format. With no entry, or one for another
        // format, the code warns and falls through to a fresh draw.
        if (auto r = OutsideRecorder::replay("ads.fill");
            r && r->is_object() && r->value("format", -1) == idx(f))
            return r->value("filled", false);
        Log::warning("ads: replay has no fill answer for the {} due now; drawing one", formatName(f));
    }
    // The comparison is strict, so a fill rate of 0 never fills. With a rate of 0.25, a draw of
    // 0.2 fills and a draw of 0.25 does not.
    const bool filled = std::uniform_real_distribution<float>(0.0f, 1.0f)(m_rng) < formatConfig(f).fillRate;
    if (OutsideRecorder::recording())
        OutsideRecorder::record("ads.fill", {{"format", idx(f)}, {"filled", filled}});
    return filled;
}

void AdNetwork::fill(AdFormat f) {
    answer(f, true);
}
void AdNetwork::fail(AdFormat f) {
    answer(f, false);
}

void AdNetwork::show(AdFormat f, std::string_view unit) {
    Slot& s = m_slots[idx(f)];
    if (m_showing) {
        Log::warning("ads: {} not shown: another ad is on screen", formatName(f));
        return;
    }
    // The unit must match the one the slot was loaded for; an ad loaded for one unit cannot be
    // shown under another.
    if (!s.loaded || s.unit != unit) {
        Log::warning("ads: {} \"{}\" not shown: none is ready", formatName(f), unit);
        return;
    }
    // Frees the slot while the ad is still on screen, so the next ad of this format can be
    // requested during the countdown.
    s.loaded = false;
    const float seconds = f == AdFormat::Rewarded ? m_config.rewardedSeconds : m_config.interstitialSeconds;
    m_showing = Showing{f, std::string(unit), seconds, false};
    f == AdFormat::Rewarded ? onRewardedDisplayed() : onInterstitialDisplayed();
}

void AdNetwork::showInterstitial(std::string_view unit) {
    show(AdFormat::Interstitial, unit);
}
void AdNetwork::showRewarded(std::string_view unit) {
    show(AdFormat::Rewarded, unit);
}

void AdNetwork::payOut() {
    // The countdown stays at 0 once it has ended, so a second call stops here and the reward is
    // paid once per ad.
    if (!m_showing || m_showing->remaining <= 0) return;
    m_showing->remaining = 0;
    if (m_showing->format == AdFormat::Rewarded && !m_showing->rewarded) {
        m_showing->rewarded = true;
        onRewardReceived("reward", 1);
    }
    // A handler of the reward event may have closed the ad already; close() then returns without
    // raising a second hidden event.
    if (m_config.autoClose) close();
}

void AdNetwork::close() {
    if (!m_showing) return;
    // The format is copied because the reset destroys it. The reset comes before the event so that
    // a handler can show another ad, which show() refuses while m_showing is set.
    const AdFormat f = m_showing->format;
    m_showing.reset();
    f == AdFormat::Rewarded ? onRewardedHidden() : onInterstitialHidden();
}

void AdNetwork::click() {
    if (m_showing) {
        // Taps after the first on the same ad are not new clicks.
        if (m_showing->clicked) return;
        m_showing->clicked = true;
        m_showing->format == AdFormat::Rewarded ? onRewardedClicked() : onInterstitialClicked();
    } else if (m_banner && m_banner->loaded && m_banner->visible) {
        onBannerClicked();
    }
}

void AdNetwork::createBanner(std::string_view unit, AdBannerPosition position, Color background) {
    if (!m_initialized || m_banner) return;
    ++m_loadRequests[idx(AdFormat::Banner)];
    // Starts neither loaded nor visible: the fill sets the first and showBanner() the second, in
    // either order. A click on the banner counts only when both are set.
    m_banner = Banner{std::string(unit), position, background, false, false};
    Slot& s = m_slots[idx(AdFormat::Banner)];
    s.unit = std::string(unit);
    s.loading = true;
    s.loaded = false;
    s.due = m_config.banner.fillDelaySeconds;
}

void AdNetwork::showBanner(std::string_view unit) {
    if (m_banner && m_banner->unit == unit) m_banner->visible = true;
}
void AdNetwork::hideBanner(std::string_view unit) {
    if (m_banner && m_banner->unit == unit) m_banner->visible = false;
}
void AdNetwork::destroyBanner(std::string_view unit) {
    if (!m_banner || m_banner->unit != unit) return;
    m_banner.reset();
    // Also cancels a load in progress. Otherwise its countdown would run on and could answer for a
    // banner created later.
    m_slots[idx(AdFormat::Banner)] = Slot{};
}

// Timers use the unscaled time, so slowing or pausing the game's clock does not hold up loads or
// countdowns. Initialisation is handled first, so a load requested by an onInitialized handler
// already counts this frame.
void AdNetwork::onUpdate(float, float unscaledDt) {
    if (m_initStarted && !m_initialized) {
        m_initDue -= unscaledDt;
        if (m_initDue <= 0) {
            m_initialized = true;
            onInitialized(m_config.consentState);
        }
    }
    if (m_config.autoFill) {
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
            Slot& s = m_slots[idx(f)];
            if (!s.loading) continue;
            s.due -= unscaledDt;
            if (s.due > 0) continue;
            answer(f, drawFill(f));
        }
    }
    if (m_showing && m_showing->remaining > 0) {
        m_showing->remaining -= unscaledDt;
        if (m_showing->remaining <= 0) {
            // payOut() ignores a countdown that is not above 0. With 0.01 s left and a frame of
            // 0.016 s, remaining becomes -0.006 and the reward would be skipped; the tiny positive
            // value gets past that check, and payOut() then sets it to 0.
            m_showing->remaining = 0.0001f;  // let payOut do the bookkeeping once
            payOut();
        }
    }
}

}  // namespace te
