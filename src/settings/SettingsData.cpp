#include "settings/SettingsData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/FileBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using json = nlohmann::json;

namespace {

// Reads one object of the file; the first problem is kept and stops the rest.
class ObjectReader {
public:
    ObjectReader(const json& j, std::string path, std::string& error)
        : m_j(j), m_path(std::move(path)), m_error(error) {
        if (!m_j.is_object()) fail(m_path, "must be an object");
    }
    bool ok() const { return m_error.empty(); }

    const json* take(const char* key) {
        m_known.push_back(key);
        if (!ok() || !m_j.is_object()) return nullptr;
        auto it = m_j.find(key);
        return it == m_j.end() ? nullptr : &*it;
    }
    std::string keyPath(const char* key) const { return m_path.empty() ? key : m_path + "." + key; }

    void number(const char* key, float& into) {
        if (const json* v = take(key)) {
            if (!v->is_number()) return fail(keyPath(key), "must be a number");
            const double d = v->get<double>();
            if (!std::isfinite(static_cast<float>(d)))
                return fail(keyPath(key), "is out of range for a float");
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
    template <class E, size_t N>
    void member(const char* key, E& into, const std::array<const char*, N>& names) {
        if (const json* v = take(key)) {
            std::string list;
            for (size_t i = 0; i < N; ++i) {
                if (v->is_string() && v->get<std::string>() == names[i]) {
                    into = static_cast<E>(i);
                    return;
                }
                list += (i ? ", " : "") + std::string(names[i]);
            }
            fail(keyPath(key), "must be one of " + list);
        }
    }
    /// Call last: any key not taken is a typo or a key of another version.
    void rejectUnknown() {
        if (!ok() || !m_j.is_object()) return;
        for (auto it = m_j.begin(); it != m_j.end(); ++it)
            if (std::find(m_known.begin(), m_known.end(), it.key()) == m_known.end())
                return fail(keyPath(it.key().c_str()), "is not a known key");
    }
    void fail(const std::string& key, const std::string& what) {
        if (m_error.empty()) m_error = fmt::format("key {} {}", key, what);
    }

private:
    const json& m_j;
    std::string m_path;
    std::string& m_error;
    std::vector<std::string> m_known;
};

constexpr std::array<const char*, 4> kDisableModes{"NONE", "EDITOR", "MOBILE", "GLOBAL"};
constexpr std::array<const char*, 2> kGameModes{"SINGLE_PLAYER", "MULTI_PLAYER"};
constexpr std::array<const char*, 6> kUnlockTypes{"COINS", "VIDEOS",    "SOCIAL",
                                                  "FREE",  "RETENTION", "DELETED"};

void readRecord(const json& j, const std::string& path, CONSTATNS& c, std::string& error) {
    ObjectReader r(j, path, error);
    for (const CONSTATNS::Field& f : CONSTATNS::fields()) {
        switch (f.type) {
            case CONSTATNS::FieldType::Float:
                r.number(f.name, c.*(f.f));
                break;
            case CONSTATNS::FieldType::Int:
                r.integer(f.name, c.*(f.i));
                break;
            case CONSTATNS::FieldType::Bool:
                r.boolean(f.name, c.*(f.b));
                break;
        }
    }
    if (const json* list = r.take("upgrades"); list && r.ok()) {
        if (!list->is_array()) return r.fail(r.keyPath("upgrades"), "must be a list");
        // Offline, coin, fuel and speed are addressed by position.
        if (list->size() < 4)
            return r.fail(r.keyPath("upgrades"), "must hold at least 4 entries (offline, coin, fuel, speed)");
        std::vector<CONSTATNS::UPGRADES> items;
        for (size_t i = 0; i < list->size() && r.ok(); ++i) {
            ObjectReader e((*list)[i], fmt::format("{}[{}]", r.keyPath("upgrades"), i), error);
            CONSTATNS::UPGRADES u;
            e.integer("ITEM_ID", u.ITEM_ID);
            e.text("Name", u.Name);
            e.number("STARTING_COST", u.STARTING_COST);
            e.number("PRICE_MULTIPLIER", u.PRICE_MULTIPLIER);
            e.number("PRICE_POWER_FACTOR", u.PRICE_POWER_FACTOR);
            e.rejectUnknown();
            items.push_back(std::move(u));
        }
        c.upgrades = std::move(items);
    }
    if (const json* list = r.take("characters"); list && r.ok()) {
        if (!list->is_array()) return r.fail(r.keyPath("characters"), "must be a list");
        std::vector<CONSTATNS::CHARACTERS> items;
        for (size_t i = 0; i < list->size() && r.ok(); ++i) {
            ObjectReader e((*list)[i], fmt::format("{}[{}]", r.keyPath("characters"), i), error);
            CONSTATNS::CHARACTERS ch;
            e.integer("ID", ch.ID);
            e.member("TYPE", ch.TYPE, kUnlockTypes);
            e.integer("VIDEO_R", ch.VIDEO_R);
            e.number("COIN_R", ch.COIN_R);
            e.rejectUnknown();
            items.push_back(ch);
        }
        c.characters = std::move(items);
    }
    r.rejectUnknown();
}

}  // namespace

SettingsData::Load SettingsData::parse(std::string_view text, std::string_view source) {
    Load out;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        out.error = fmt::format("{}: is not valid JSON: {}", source, e.what());
        return out;
    }
    SettingsData d;
    std::string error;
    ObjectReader top(root, "", error);
    if (const json* x = top.take("XML_CONSTANTS"); x && top.ok()) {
        ObjectReader r(*x, "XML_CONSTANTS", error);
        r.member("_DISABLE_MODE", d._DISABLE_MODE, kDisableModes);
        r.integer("currentVersion", d.currentVersion);
        r.text("projectname", d.projectname);
        r.text("dmain", d.dmain);
        r.boolean("isServerEnabled", d.isServerEnabled);
        if (const json* v = r.take("VARIABLE"); v && r.ok())
            readRecord(*v, "XML_CONSTANTS.VARIABLE", d.VARIABLE, error);
        r.rejectUnknown();
        if (r.ok() && d.projectname.empty()) r.fail("XML_CONSTANTS.projectname", "must not be empty");
        if (r.ok() && d.projectname.find_first_of("/\\") != std::string::npos)
            r.fail("XML_CONSTANTS.projectname", "must be a file name part without / or \\");
        if (r.ok() && !d.dmain.empty() && !d.dmain.starts_with("http://") && !d.dmain.starts_with("https://"))
            r.fail("XML_CONSTANTS.dmain", "must be an http:// or https:// address");
    }
    if (const json* g = top.take("Game_Manager"); g && top.ok()) {
        ObjectReader r(*g, "Game_Manager", error);
        r.member("mode_game", d.mode_game, kGameModes);
        r.boolean("isBannerRequestEnabled", d.isBannerRequestEnabled);
        r.rejectUnknown();
    }
    if (const json* s = top.take("Stats"); s && top.ok()) {
        ObjectReader r(*s, "Stats", error);
        r.boolean("TESTMODE", d.TESTMODE);
        if (const json* keys = r.take("checkKeys"); keys && r.ok()) {
            if (!keys->is_array() || keys->size() != 5) {
                r.fail("Stats.checkKeys", "must be a list of 5 texts");
            } else {
                for (size_t i = 0; i < 5 && r.ok(); ++i) {
                    const json& k = (*keys)[i];
                    if (!k.is_string() || k.get<std::string>().size() != 8)
                        r.fail(fmt::format("Stats.checkKeys[{}]", i),
                               "must be a text of exactly 8 characters");
                    else
                        d.checkKeys[i] = k.get<std::string>();
                }
            }
        }
        r.rejectUnknown();
    }
    top.rejectUnknown();
    if (!error.empty()) {
        out.error = fmt::format("{}: {}", source, error);
        return out;
    }
    out.value = std::move(d);
    return out;
}

SettingsData::Load SettingsData::load(const std::string& path) {
    const std::optional<std::string> text = te::readFileBytes(path);
    if (!text) {
        Load out;
        out.error = path + ": cannot be opened";
        return out;
    }
    return parse(*text, path);
}

void SettingsData::applyTo(XML_CONSTANTS& x) const {
    x._DISABLE_MODE = _DISABLE_MODE;
    x.currentVersion = currentVersion;
    x.projectname = projectname;
    x.dmain = dmain;
    x.isServerEnabled = isServerEnabled;
    x.VARIABLE = VARIABLE;
}

void SettingsData::applyTo(Game_Manager& g) const {
    g.mode_game = mode_game;
    g.isBannerRequestEnabled = isBannerRequestEnabled;
}

void SettingsData::applyTo(Stats& s) const {
    s.TESTMODE = TESTMODE;
    s.checkKeys = checkKeys;
}

bool SettingsData::addComponents(te::GameObject& holder, const std::string& dataDir,
                                 const std::string& appDataPath) const {
    if (holder.activeInHierarchy()) {
        te::Log::error("SettingsData: {} is active; add the settings components to an inactive holder",
                       holder.name());
        return false;
    }
    auto& x = holder.addComponent<XML_CONSTANTS>();
    applyTo(x);
    x.persistentDataPath = dataDir;
    x.appDataPath = appDataPath;
    applyTo(holder.addComponent<Game_Manager>());
    applyTo(holder.addComponent<Stats>());
    return true;
}
