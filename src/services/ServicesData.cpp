/*
 * Turns the services JSON into a ServicesData record and copies its values onto the service
 * components. Both load and parse go through read, which fills a default-constructed record
 * section by section and lets the document's finish produce the result. Sections with a fixed set
 * of keys end with onlyKnownKeys, so a new key has to be read before that call. The applyTo
 * overloads copy their fields unconditionally, while applyIds skips empty texts.
 */
#include "services/ServicesData.h"

#include <fmt/format.h>

#include "engine/data/DataDocument.h"
#include "engine/data/DataList.h"
#include "engine/platform/HttpClient.h"
#include "services/Custom_Analytics.h"
#include "services/Custom_Attribution.h"
#include "services/Custom_ID.h"
#include "services/Custom_Vexo_CrossPromo.h"

namespace tessera {

namespace {

constexpr te::NumberRange kSeconds{0, 3600};

// Replaces the whole list or leaves it alone: an absent key keeps what the vector already holds.
// The entries are built in a local vector and moved over at the end.
void readContainers(te::DataSection& parent, const char* key, std::vector<ID_CONTAINER>& into) {
    te::DataList list = parent.list(key);
    if (!list.present()) return;
    std::vector<ID_CONTAINER> items(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        te::DataSection r = list.section(i);
        ID_CONTAINER& c = items[i];
        r.text("Description", c.Description);
        r.text("SDK_KEY", c.SDK_KEY);
        r.text("_Banner_ID", c._Banner_ID);
        r.text("_Interstitial_ID", c._Interstitial_ID);
        r.text("_RewardVideo_ID", c._RewardVideo_ID);
        r.onlyKnownKeys();
    }
    into = std::move(items);
}

void readFormat(te::DataSection& parent, const char* key, te::AdFormatConfig& into) {
    te::DataSection r = parent.section(key);
    r.number("fillDelaySeconds", into.fillDelaySeconds, kSeconds);
    r.number("fillRate", into.fillRate, {0, 1});
    r.onlyKnownKeys();
}

void readNetwork(te::DataSection& parent, te::AdNetworkConfig& into) {
    te::DataSection r = parent.section("adNetwork");
    r.number("initDelaySeconds", into.initDelaySeconds, kSeconds);
    r.member("consentState", into.consentState,
             {{"Unknown", te::ConsentDialogState::Unknown},
              {"Applies", te::ConsentDialogState::Applies},
              {"DoesNotApply", te::ConsentDialogState::DoesNotApply}});
    te::DataSection vars = r.section("variables");
    // Variable names are free, so the section's own keys are walked and no unknown-key check
    // follows. The index operator creates the map entry that text then fills.
    for (const std::string& name : vars.keys()) vars.text(name.c_str(), into.variables[name]);
    readFormat(r, "banner", into.banner);
    readFormat(r, "interstitial", into.interstitial);
    readFormat(r, "rewarded", into.rewarded);
    r.number("interstitialSeconds", into.interstitialSeconds, {0, 600});
    r.number("rewardedSeconds", into.rewardedSeconds, {0, 600});
    r.flag("autoClose", into.autoClose);
    r.onlyKnownKeys();
}

void readServices(te::DataSection root, ServicesData& d) {
    te::DataSection m = root.section("Custom_AdMediation");
    m.flag("isTestSuiteActive", d.isTestSuiteActive);
    m.integer("activeContainerIndex", d.activeContainerIndex);
    readContainers(m, "_ID_CONTAINER_ANDROID", d._ID_CONTAINER_ANDROID);
    readContainers(m, "_ID_CONTAINER_IOS", d._ID_CONTAINER_IOS);
    readNetwork(m, d.adNetwork);
    m.onlyKnownKeys();
    // This check has to follow readContainers, because the bound is the number of Android sets
    // just read. With 3 sets, 0 to 2 pass and 3 is reported; with none, the index is not checked.
    const int sets = static_cast<int>(d._ID_CONTAINER_ANDROID.size());
    if (sets > 0 && (d.activeContainerIndex < 0 || d.activeContainerIndex >= sets))
        m.fail("activeContainerIndex",
               fmt::format("an index from 0 to {} (there are {} identifier sets)", sets - 1, sets));

    te::DataSection a = root.section("Custom_Attribution");
    a.text("DEV_KEY", d.DEV_KEY);
    a.text("ANDROID_APP_ID", d.ANDROID_APP_ID);
    a.text("iOS_APP_ID", d.iOS_APP_ID);
    a.onlyKnownKeys();

    te::DataSection an = root.section("Custom_Analytics");
    an.text("collectorAddress", d.collectorAddress);
    an.text("collectorWriteKey", d.collectorWriteKey);
    an.onlyKnownKeys();
    // An empty address skips the format check, so leaving the key out, which keeps the empty
    // default, is not an error.
    if (!d.collectorAddress.empty() && !te::isHttpAddress(d.collectorAddress))
        an.fail("collectorAddress", "an http:// or https:// address (or an empty text)");

    te::DataSection c = root.section("Custom_Vexo_CrossPromo");
    // Each pair ties a key to the address of its field, so one range covers all six numbers and
    // c.number writes straight into the record.
    for (auto [key, field] :
         {std::pair{"sizeUppear", &d.sizeUppear}, std::pair{"sizeLower", &d.sizeLower},
          std::pair{"x_upperSize", &d.x_upperSize}, std::pair{"x_lowerSize", &d.x_lowerSize},
          std::pair{"y_upperSize", &d.y_upperSize}, std::pair{"y_lowerSize", &d.y_lowerSize}})
        c.number(key, *field, {-1000, 1000});
    c.onlyKnownKeys();

    te::DataSection ids = root.section("Custom_ID");
    // A key left out keeps its field empty, and applyIds later takes that as a sign to leave the
    // identifier alone.
    for (auto [key, field] :
         {std::pair{"android_Level_LeaderboardID", &d.android_Level_LeaderboardID},
          std::pair{"ios_StoreLink", &d.ios_StoreLink},
          std::pair{"android_RatingLink", &d.android_RatingLink},
          std::pair{"privacyPolicyLink", &d.privacyPolicyLink},
          std::pair{"facebook_AppLink", &d.facebook_AppLink},
          std::pair{"facebook_WebLink", &d.facebook_WebLink},
          std::pair{"instagram_AppLink", &d.instagram_AppLink},
          std::pair{"instagram_WebLink", &d.instagram_WebLink},
          std::pair{"twitter_AppLink", &d.twitter_AppLink}, std::pair{"twitter_WebLink", &d.twitter_WebLink}})
        ids.text(key, *field);
    ids.onlyKnownKeys();
    // The root is closed last, once each top-level section has been asked for; a new section has
    // to be read above this line.
    root.onlyKnownKeys();
}

// Reading does not stop at a bad value: readServices runs to its end, and finish then gives back
// either the record or the error.
te::DataResult<ServicesData> read(te::DataDocument doc) {
    ServicesData d;
    readServices(doc.root(), d);
    return doc.finish(std::move(d));
}

}  // namespace

te::DataResult<ServicesData> ServicesData::load(const std::string& path) {
    return read(te::DataDocument::load(path));
}

te::DataResult<ServicesData> ServicesData::parse(std::string_view text, std::string_view source) {
    return read(te::DataDocument::parse(text, std::string(source)));
}

// Both platforms' identifier sets are handed over; no choice between them is made here. The
// adNetwork settings land in the member called networkConfig.
void ServicesData::applyTo(Custom_AdMediation& m) const {
    m.isTestSuiteActive = isTestSuiteActive;
    m.activeContainerIndex = activeContainerIndex;
    m._ID_CONTAINER_ANDROID = _ID_CONTAINER_ANDROID;
    m._ID_CONTAINER_IOS = _ID_CONTAINER_IOS;
    m.networkConfig = adNetwork;
}

void ServicesData::applyTo(Custom_Attribution& a) const {
    a.DEV_KEY = DEV_KEY;
    a.ANDROID_APP_ID = ANDROID_APP_ID;
    a.iOS_APP_ID = iOS_APP_ID;
}

void ServicesData::applyTo(Custom_Analytics& a) const {
    a.collectorAddress = collectorAddress;
    a.collectorWriteKey = collectorWriteKey;
}

void ServicesData::applyTo(Custom_Vexo_CrossPromo& c) const {
    c.sizeUppear = sizeUppear;
    c.sizeLower = sizeLower;
    c.x_upperSize = x_upperSize;
    c.x_lowerSize = x_lowerSize;
    c.y_upperSize = y_upperSize;
    c.y_lowerSize = y_lowerSize;
}

// These identifiers belong to the class, so no component is passed and one call changes them for
// all users of Custom_ID. Because an empty text keeps the current value, a link cannot be cleared
// from the data file.
void ServicesData::applyIds() const {
    auto set = [](std::string& into, const std::string& v) {
        if (!v.empty()) into = v;
    };
    set(Custom_ID::android_Level_LeaderboardID, android_Level_LeaderboardID);
    set(Custom_ID::ios_StoreLink, ios_StoreLink);
    set(Custom_ID::android_RatingLink, android_RatingLink);
    set(Custom_ID::privacyPolicyLink, privacyPolicyLink);
    set(Custom_ID::facebook_AppLink, facebook_AppLink);
    set(Custom_ID::facebook_WebLink, facebook_WebLink);
    set(Custom_ID::instagram_AppLink, instagram_AppLink);
    set(Custom_ID::instagram_WebLink, instagram_WebLink);
    set(Custom_ID::twitter_AppLink, twitter_AppLink);
    set(Custom_ID::twitter_WebLink, twitter_WebLink);
}

}  // namespace tessera
