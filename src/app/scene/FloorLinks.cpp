/*
 * Lower classes expose static hooks, and connect() fills them with functions that reach the higher
 * classes through static instances and fields. Connecting reads nothing from those classes: the
 * lookups happen when a hook runs, so an absent instance gives false, an empty optional or no
 * action.
 */
#include "app/scene/FloorLinks.h"

#include "economy/Booster_Manager.h"
#include "economy/Offline_Manager.h"
#include "level/LevelPicture.h"
#include "level/Level_Creator.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_GDPR.h"
#include "services/Custom_ID.h"
#include "settings/BannerAds.h"
#include "settings/Game_Manager.h"
#include "shapes/ShapeBuilder.h"
#include "ui/Initial_Popup_Manager.h"
#include "ui/LinkAddresses.h"
#include "ui/PlayedLevel.h"

namespace tessera {

namespace {

// The ad component of the moment: there is at most one, and it may come and go.
class AdvertismentBanner final : public BannerAds {
public:
    bool LoadBottomBanner() override {
        Custom_Advertisment* ads = Custom_Advertisment::instance;
        if (!ads) return false;
        ads->Load_Banner(Custom_Advertisment::BANNER_POSITION::BOTTOM);
        return true;
    }
    // Reads a static flag, so it can answer even while no ad component exists.
    bool AwaitingConsent() const override { return Custom_GDPR::GDPR_FLAG == 2; }
    // Asked only after LoadBottomBanner found the component.
    te::Event<>& BannerLoadAllowed() override { return Custom_Advertisment::instance->dealyBannerLoadAction; }
};

AdvertismentBanner g_banner;

// The popup queue's order: offline earnings first, then the booster offer.
void reCheckPopups() {
    // One recheck starts at most one popup. The flag alone picks the branch: if offline earnings
    // are queued but their instance is absent, nothing starts and the booster keeps waiting.
    if (Offline_Manager::isInQueue) {
        if (Offline_Manager::instance) Offline_Manager::instance->CustomStart();
    } else if (Booster_Manager::isInQueue) {
        if (Booster_Manager::instance) Booster_Manager::instance->CustomStart();
    }
}

}  // namespace

void FloorLinks::connect() {
    Game_Manager::bannerAds = &g_banner;
    // The empty optional keeps "no level creator yet" distinct from any real level number.
    PlayedLevel::source = []() -> std::optional<int> {
        if (!Level_Creator::instance) return std::nullopt;
        return Level_Creator::instance->CurrentLevel;
    };
    LinkAddresses::source = [] {
        LinkAddresses a;
        a.ios_StoreLink = Custom_ID::ios_StoreLink;
        a.android_RatingLink = Custom_ID::android_RatingLink;
        a.facebook_AppLink = Custom_ID::facebook_AppLink;
        a.facebook_WebLink = Custom_ID::facebook_WebLink;
        a.instagram_AppLink = Custom_ID::instagram_AppLink;
        a.instagram_WebLink = Custom_ID::instagram_WebLink;
        a.twitter_AppLink = Custom_ID::twitter_AppLink;
        a.twitter_WebLink = Custom_ID::twitter_WebLink;
        return a;
    };
    // Clearing first keeps a second connect() from subscribing the handler twice, which would run
    // it twice per recheck.
    Initial_Popup_Manager::c_OnReCheckPopup.clear();
    Initial_Popup_Manager::c_OnReCheckPopup += reCheckPopups;
    // On failure `out` stays untouched and only `error` can carry news. On success the pixels are
    // moved, since `pic` dies on return.
    ShapeBuilder::readPicture = [](const std::string& path, PixelGrid& out, std::string& error) {
        LevelPicture pic;
        if (!LevelPicture::Load(path, pic, error)) return false;
        out = std::move(static_cast<PixelGrid&>(pic));  // a level picture is a grid of pixels
        return true;
    };
}

}  // namespace tessera
