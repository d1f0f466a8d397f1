#include "services/ServicesData.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/FileBytes.h"
#include "services/Custom_Analytics.h"
#include "services/Custom_Attribution.h"
#include "services/Custom_ID.h"
#include "services/Custom_Vexo_CrossPromo.h"

using json = nlohmann::json;

namespace {

// Reads one object; the first problem is kept and stops the rest.
class Reader {
public:
    Reader(const json* j, std::string path, std::string& error)
        : m_j(j), m_path(std::move(path)), m_error(error) {
        if (m_j && !m_j->is_object()) fail(m_path, "must be an object");
    }
    bool ok() const { return m_error.empty(); }
    std::string keyPath(const std::string& key) const { return m_path.empty() ? key : m_path + "." + key; }
    void fail(const std::string& key, const std::string& what) {
        if (m_error.empty()) m_error = key.empty() ? "the file " + what : key + " " + what;
    }

    const json* take(const char* key) {
        m_known.emplace_back(key);
        if (!ok() || !m_j || !m_j->is_object()) return nullptr;
        auto it = m_j->find(key);
        return it == m_j->end() ? nullptr : &*it;
    }
    void number(const char* key, float& into, float min = -std::numeric_limits<float>::max(),
                float max = std::numeric_limits<float>::max()) {
        if (const json* v = take(key)) {
            if (!v->is_number()) return fail(keyPath(key), "must be a number");
            const double d = v->get<double>();
            if (!std::isfinite(d) || d < min || d > max)
                return fail(keyPath(key), fmt::format("must be between {} and {}", min, max));
            into = static_cast<float>(d);
        }
    }
    void integer(const char* key, int& into) {
        if (const json* v = take(key)) {
            if (!v->is_number_integer()) return fail(keyPath(key), "must be a whole number");
            const auto n = v->get<long long>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                return fail(keyPath(key), "is out of range for a 32-bit integer");
            into = static_cast<int>(n);
        }
    }
    void boolean(const char* key, bool& into) {
        if (const json* v = take(key)) {
            if (!v->is_boolean()) return fail(keyPath(key), "must be true or false");
            into = v->get<bool>();
        }
    }
    void text(const char* key, std::string& into) {
        if (const json* v = take(key)) {
            if (!v->is_string()) return fail(keyPath(key), "must be a text");
            into = v->get<std::string>();
        }
    }
    /// Call last: a key not taken is a typo or a key of another version.
    void rejectUnknown() {
        if (!ok() || !m_j || !m_j->is_object()) return;
        for (auto it = m_j->begin(); it != m_j->end(); ++it)
            if (std::find(m_known.begin(), m_known.end(), it.key()) == m_known.end())
                return fail(keyPath(it.key()), "is not a known key");
    }

private:
    const json* m_j;
    std::string m_path;
    std::string& m_error;
    std::vector<std::string> m_known;
};

void readContainers(Reader& parent, const char* key, std::vector<ID_CONTAINER>& into, std::string& error) {
    const json* arr = parent.take(key);
    if (!arr) return;
    if (!arr->is_array()) return parent.fail(parent.keyPath(key), "must be a list of identifier sets");
    into.clear();
    for (size_t i = 0; i < arr->size() && error.empty(); ++i) {
        ID_CONTAINER c;
        Reader r(&(*arr)[i], parent.keyPath(key) + "[" + std::to_string(i) + "]", error);
        r.text("Description", c.Description);
        r.text("SDK_KEY", c.SDK_KEY);
        r.text("_Banner_ID", c._Banner_ID);
        r.text("_Interstitial_ID", c._Interstitial_ID);
        r.text("_RewardVideo_ID", c._RewardVideo_ID);
        r.rejectUnknown();
        into.push_back(std::move(c));
    }
}

void readFormat(Reader& parent, const char* key, te::AdFormatConfig& into, std::string& error) {
    const json* v = parent.take(key);
    if (!v) return;
    Reader r(v, parent.keyPath(key), error);
    r.number("fillDelaySeconds", into.fillDelaySeconds, 0, 3600);
    r.number("fillRate", into.fillRate, 0, 1);
    r.rejectUnknown();
}

void readNetwork(Reader& parent, te::AdNetworkConfig& into, std::string& error) {
    const json* v = parent.take("adNetwork");
    if (!v) return;
    Reader r(v, parent.keyPath("adNetwork"), error);
    r.number("initDelaySeconds", into.initDelaySeconds, 0, 3600);
    if (const json* s = r.take("consentState")) {
        static const std::array<std::pair<const char*, te::ConsentDialogState>, 3> kStates = {
            {{"Unknown", te::ConsentDialogState::Unknown},
             {"Applies", te::ConsentDialogState::Applies},
             {"DoesNotApply", te::ConsentDialogState::DoesNotApply}}};
        bool found = false;
        for (auto& [name, state] : kStates)
            if (s->is_string() && s->get<std::string>() == name) into.consentState = state, found = true;
        if (!found) r.fail(r.keyPath("consentState"), "must be one of Unknown, Applies, DoesNotApply");
    }
    if (const json* vars = r.take("variables")) {
        if (!vars->is_object()) {
            r.fail(r.keyPath("variables"), "must be an object of names and texts");
        } else {
            for (auto it = vars->begin(); it != vars->end(); ++it) {
                if (!it->is_string()) {
                    r.fail(r.keyPath("variables") + "." + it.key(), "must be a text");
                    break;
                }
                into.variables[it.key()] = it->get<std::string>();
            }
        }
    }
    readFormat(r, "banner", into.banner, error);
    readFormat(r, "interstitial", into.interstitial, error);
    readFormat(r, "rewarded", into.rewarded, error);
    r.number("interstitialSeconds", into.interstitialSeconds, 0, 600);
    r.number("rewardedSeconds", into.rewardedSeconds, 0, 600);
    r.boolean("autoClose", into.autoClose);
    r.rejectUnknown();
}

bool isHttpAddress(const std::string& s) {
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

}  // namespace

ServicesData::Load ServicesData::load(const std::string& path) {
    const std::optional<std::string> text = te::readFileBytes(path);
    if (!text) return {std::nullopt, path + ": cannot be read"};
    return parse(*text, path);
}

ServicesData::Load ServicesData::parse(std::string_view text, std::string_view source) {
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return {std::nullopt, std::string(source) + ": is not valid JSON"};
    ServicesData d;
    std::string error;
    Reader root(&j, "", error);

    if (const json* v = root.take("Custom_AdMediation")) {
        Reader r(v, "Custom_AdMediation", error);
        r.boolean("isTestSuiteActive", d.isTestSuiteActive);
        r.integer("activeContainerIndex", d.activeContainerIndex);
        readContainers(r, "_ID_CONTAINER_ANDROID", d._ID_CONTAINER_ANDROID, error);
        readContainers(r, "_ID_CONTAINER_IOS", d._ID_CONTAINER_IOS, error);
        readNetwork(r, d.adNetwork, error);
        r.rejectUnknown();
        if (error.empty() && !d._ID_CONTAINER_ANDROID.empty() &&
            (d.activeContainerIndex < 0 ||
             d.activeContainerIndex >= static_cast<int>(d._ID_CONTAINER_ANDROID.size())))
            r.fail("Custom_AdMediation.activeContainerIndex",
                   fmt::format("is {} but there are {} identifier sets", d.activeContainerIndex,
                               d._ID_CONTAINER_ANDROID.size()));
    }
    if (const json* v = root.take("Custom_Attribution")) {
        Reader r(v, "Custom_Attribution", error);
        r.text("DEV_KEY", d.DEV_KEY);
        r.text("ANDROID_APP_ID", d.ANDROID_APP_ID);
        r.text("iOS_APP_ID", d.iOS_APP_ID);
        r.rejectUnknown();
    }
    if (const json* v = root.take("Custom_Analytics")) {
        Reader r(v, "Custom_Analytics", error);
        r.text("collectorAddress", d.collectorAddress);
        r.rejectUnknown();
        if (error.empty() && !d.collectorAddress.empty() && !isHttpAddress(d.collectorAddress))
            r.fail("Custom_Analytics.collectorAddress", "must start with http:// or https:// (or be empty)");
    }
    if (const json* v = root.take("Custom_Vexo_CrossPromo")) {
        Reader r(v, "Custom_Vexo_CrossPromo", error);
        for (auto [key, field] :
             {std::pair{"sizeUppear", &d.sizeUppear}, std::pair{"sizeLower", &d.sizeLower},
              std::pair{"x_upperSize", &d.x_upperSize}, std::pair{"x_lowerSize", &d.x_lowerSize},
              std::pair{"y_upperSize", &d.y_upperSize}, std::pair{"y_lowerSize", &d.y_lowerSize}})
            r.number(key, *field, -1000, 1000);
        r.rejectUnknown();
    }
    if (const json* v = root.take("Custom_ID")) {
        Reader r(v, "Custom_ID", error);
        for (auto [key, field] : {std::pair{"android_Level_LeaderboardID", &d.android_Level_LeaderboardID},
                                  std::pair{"ios_StoreLink", &d.ios_StoreLink},
                                  std::pair{"android_RatingLink", &d.android_RatingLink},
                                  std::pair{"facebook_AppLink", &d.facebook_AppLink},
                                  std::pair{"facebook_WebLink", &d.facebook_WebLink},
                                  std::pair{"instagram_AppLink", &d.instagram_AppLink},
                                  std::pair{"instagram_WebLink", &d.instagram_WebLink},
                                  std::pair{"twitter_AppLink", &d.twitter_AppLink},
                                  std::pair{"twitter_WebLink", &d.twitter_WebLink}})
            r.text(key, *field);
        r.rejectUnknown();
    }
    root.rejectUnknown();
    if (!error.empty()) return {std::nullopt, std::string(source) + ": " + error};
    return {std::move(d), {}};
}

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
}

void ServicesData::applyTo(Custom_Vexo_CrossPromo& c) const {
    c.sizeUppear = sizeUppear;
    c.sizeLower = sizeLower;
    c.x_upperSize = x_upperSize;
    c.x_lowerSize = x_lowerSize;
    c.y_upperSize = y_upperSize;
    c.y_lowerSize = y_lowerSize;
}

void ServicesData::applyIds() const {
    auto set = [](std::string& into, const std::string& v) {
        if (!v.empty()) into = v;
    };
    set(Custom_ID::android_Level_LeaderboardID, android_Level_LeaderboardID);
    set(Custom_ID::ios_StoreLink, ios_StoreLink);
    set(Custom_ID::android_RatingLink, android_RatingLink);
    set(Custom_ID::facebook_AppLink, facebook_AppLink);
    set(Custom_ID::facebook_WebLink, facebook_WebLink);
    set(Custom_ID::instagram_AppLink, instagram_AppLink);
    set(Custom_ID::instagram_WebLink, instagram_WebLink);
    set(Custom_ID::twitter_AppLink, twitter_AppLink);
    set(Custom_ID::twitter_WebLink, twitter_WebLink);
}
