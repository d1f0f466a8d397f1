#pragma once
// The scene's values for the service components, from assets/data/services.json: the ad network's
// SDK key and ad unit ids, how the local ad network fills, the consent-dialog state it reports, its
// A/B variables, the attribution keys, the analytics collector address, the cross-promotion
// geometry and the identifiers and links. Every key is optional (a missing one keeps the default);
// an unknown key or a bad value is an error naming the file, the key and what is wrong.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataResult.h"
#include "engine/platform/AdNetworkConfig.h"
#include "services/Custom_AdMediation.h"

namespace tessera {

class Custom_Attribution;
class Custom_Analytics;
class Custom_Vexo_CrossPromo;

class ServicesData {
public:
    // Custom_AdMediation
    bool isTestSuiteActive = false;
    int activeContainerIndex = 0;
    std::vector<ID_CONTAINER> _ID_CONTAINER_ANDROID;
    std::vector<ID_CONTAINER> _ID_CONTAINER_IOS;
    te::AdNetworkConfig adNetwork;
    // Custom_Attribution
    std::string DEV_KEY, ANDROID_APP_ID, iOS_APP_ID;
    // Custom_Analytics
    std::string collectorAddress;
    std::string collectorWriteKey;
    // Custom_Vexo_CrossPromo
    float sizeUppear = 30, sizeLower = 20, x_upperSize = 30, x_lowerSize = 20, y_upperSize = 25,
          y_lowerSize = 29;
    // Custom_ID (empty = keep the built-in value)
    std::string android_Level_LeaderboardID, ios_StoreLink, android_RatingLink, privacyPolicyLink;
    std::string facebook_AppLink, facebook_WebLink, instagram_AppLink, instagram_WebLink, twitter_AppLink,
        twitter_WebLink;

    /// Reads the file; the error names the file, the key, the value and what is expected.
    static te::DataResult<ServicesData> load(const std::string& path);
    /// Reads JSON text; `source` names it in errors.
    static te::DataResult<ServicesData> parse(std::string_view text, std::string_view source);

    /// Gives the components their scene values (before their objects are activated).
    void applyTo(Custom_AdMediation& m) const;
    void applyTo(Custom_Attribution& a) const;
    void applyTo(Custom_Analytics& a) const;
    void applyTo(Custom_Vexo_CrossPromo& c) const;
    /// Sets the class-wide identifiers and links of Custom_ID.
    void applyIds() const;
};

}  // namespace tessera
