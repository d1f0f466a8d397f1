#pragma once
// How an ad network behaves, as the game's scene data configures it (the local network follows it;
// a real one would take its consent state and A/B variables from the publisher's dashboard).
#include <cstdint>
#include <map>
#include <string>

namespace te {

/// What the network reports at initialisation about the consent dialog.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

struct AdFormatConfig {
    float fillDelaySeconds = 1.0f;  ///< real-clock seconds from a load request to its answer
    float fillRate = 1.0f;          ///< 0 … 1: share of loads that fill
};

struct AdNetworkConfig {
    float initDelaySeconds = 0.5f;  ///< from initialize() to onInitialized
    ConsentDialogState consentState = ConsentDialogState::DoesNotApply;
    std::map<std::string, std::string> variables;  ///< A/B variables, name → text
    AdFormatConfig banner, interstitial, rewarded;
    float interstitialSeconds = 5.0f;  ///< countdown before the close button
    float rewardedSeconds = 15.0f;     ///< countdown until the reward is earned
    bool autoFill = true;              ///< false: loads wait for fill()/fail()
    bool autoClose = false;            ///< close a placeholder as soon as its countdown ends (headless runs)
    uint32_t seed = 1;  ///< fill-rate draws; own generator, so the game's random stays untouched
};

}  // namespace te
