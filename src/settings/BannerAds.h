#pragma once
// The ad layer as the game manager sees it when it asks for the bottom banner. The ad layer sits a
// floor up; the scene connects an implementation.
#include "engine/core/Event.h"

namespace tessera {

class BannerAds {
public:
    virtual ~BannerAds() = default;
    /// Asks for the bottom banner; false when there is no ad layer to ask.
    virtual bool LoadBottomBanner() = 0;
    /// True while the player's consent answer is awaited: the ad layer ignores a banner request then.
    virtual bool AwaitingConsent() const = 0;
    /// Raised when the first consent answer lets a held-back banner request through.
    virtual te::Event<>& BannerLoadAllowed() = 0;
};

}  // namespace tessera
