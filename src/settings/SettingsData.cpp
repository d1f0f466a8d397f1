/*
 * Reads the settings JSON into a SettingsData and copies the values onto the three settings
 * components. load() and parse() both end in read(), where readSettings() walks the sections and
 * hands the VARIABLE section to readRecord(). The helpers return nothing: they report a bad value
 * to the document and carry on, and finish() makes the result at the end. The applyTo() methods
 * are a separate, later step that only copies.
 */
#include "settings/SettingsData.h"

#include <fmt/format.h>

#include "engine/data/DataDocument.h"
#include "engine/data/DataList.h"
#include "engine/platform/HttpClient.h"

namespace tessera {

namespace {

// Bounds of an entry field, from the tuning record's table.
te::NumberRange range(const char* name) {
    // The pointer is used without a test, so the name must be one the record's table bounds;
    // rangeOf() gives null for others.
    return *CONSTATNS::rangeOf(name);
}
te::IntegerRange wholeRange(const char* name) {
    return CONSTATNS::integerRange(range(name));
}

// A list in the file replaces the whole default list instead of merging with it. Without the key
// the defaults stay.
void readUpgrades(te::DataSection& r, CONSTATNS& c) {
    te::DataList list = r.list("upgrades");
    if (!list.present()) return;
    // Offline, coin, fuel and speed are addressed by position.
    if (list.size() < 4)
        return r.fail("upgrades", "a list of at least 4 entries: offline, coin, fuel, speed");
    // Entries are filled in a separate vector that starts from the entry type's own defaults. A
    // key missing from an entry therefore gets that default, not the value the old list had at the
    // same position.
    std::vector<CONSTATNS::UPGRADES> items(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        te::DataSection e = list.section(i);
        CONSTATNS::UPGRADES& u = items[i];
        e.integer("ITEM_ID", u.ITEM_ID, wholeRange("ITEM_ID"));
        e.text("Name", u.Name);
        e.number("STARTING_COST", u.STARTING_COST, range("STARTING_COST"));
        e.number("PRICE_MULTIPLIER", u.PRICE_MULTIPLIER, range("PRICE_MULTIPLIER"));
        e.number("PRICE_POWER_FACTOR", u.PRICE_POWER_FACTOR, range("PRICE_POWER_FACTOR"));
        e.onlyKnownKeys();
    }
    c.upgrades = std::move(items);
}

// Works like readUpgrades() but sets no minimum length, so a list with no entries is accepted and
// leaves no characters.
void readCharacters(te::DataSection& r, CONSTATNS& c) {
    te::DataList list = r.list("characters");
    if (!list.present()) return;
    std::vector<CONSTATNS::CHARACTERS> items(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        te::DataSection e = list.section(i);
        CONSTATNS::CHARACTERS& ch = items[i];
        e.integer("ID", ch.ID, wholeRange("ID"));
        e.member("TYPE", ch.TYPE,
                 {{"COINS", UNLOCKTYPE::COINS},
                  {"VIDEOS", UNLOCKTYPE::VIDEOS},
                  {"SOCIAL", UNLOCKTYPE::SOCIAL},
                  {"FREE", UNLOCKTYPE::FREE},
                  {"RETENTION", UNLOCKTYPE::RETENTION},
                  {"DELETED", UNLOCKTYPE::DELETED}});
        e.integer("VIDEO_R", ch.VIDEO_R, wholeRange("VIDEO_R"));
        e.number("COIN_R", ch.COIN_R, range("COIN_R"));
        e.onlyKnownKeys();
    }
    c.characters = std::move(items);
}

// The scene's tuning record, every field checked against the record's table.
void readRecord(te::DataSection r, CONSTATNS& c) {
    // The type of a table row says which of its member pointers (f, i or b) to use. A field added
    // to the table is read here without further code, but a new type needs its own case.
    for (const CONSTATNS::Field& f : CONSTATNS::fields()) {
        switch (f.type) {
            case CONSTATNS::FieldType::Float:
                r.number(f.name, c.*(f.f), f.range);
                break;
            case CONSTATNS::FieldType::Int:
                r.integer(f.name, c.*(f.i), CONSTATNS::integerRange(f.range));
                break;
            case CONSTATNS::FieldType::Bool:
                r.flag(f.name, c.*(f.b));
                break;
        }
    }
    readUpgrades(r, c);
    readCharacters(r, c);
    // This call gets no list of names, so it has to follow the reads, including those of the two
    // lists, that make a key known.
    r.onlyKnownKeys();
}

void readSettings(te::DataSection top, SettingsData& d) {
    te::DataSection x = top.section("XML_CONSTANTS");
    x.member("_DISABLE_MODE", d._DISABLE_MODE,
             {{"NONE", XML_CONSTANTS::DISABLE_MODE::NONE},
              {"EDITOR", XML_CONSTANTS::DISABLE_MODE::EDITOR},
              {"MOBILE", XML_CONSTANTS::DISABLE_MODE::MOBILE},
              {"GLOBAL", XML_CONSTANTS::DISABLE_MODE::GLOBAL}});
    x.integer("currentVersion", d.currentVersion);
    x.text("projectname", d.projectname);
    x.text("dmain", d.dmain);
    x.flag("isServerEnabled", d.isServerEnabled);
    readRecord(x.section("VARIABLE"), d.VARIABLE);
    x.onlyKnownKeys();
    // Checked on the final value, whether it came from the file or is the default. A separator
    // would turn the name into a path, so "a/b" is refused.
    if (d.projectname.empty() || d.projectname.find_first_of("/\\") != std::string::npos)
        x.fail("projectname", "a file name part, not empty and without / or \\");
    if (!d.dmain.empty() && !te::isHttpAddress(d.dmain))
        x.fail("dmain", "an http:// or https:// address");

    te::DataSection g = top.section("Game_Manager");
    g.member("mode_game", d.mode_game,
             {{"SINGLE_PLAYER", Game_Manager::_GAMEMODE::SINGLE_PLAYER},
              {"MULTI_PLAYER", Game_Manager::_GAMEMODE::MULTI_PLAYER}});
    g.flag("isBannerRequestEnabled", d.isBannerRequestEnabled);
    g.onlyKnownKeys();

    te::DataSection s = top.section("Stats");
    s.flag("TESTMODE", d.TESTMODE);
    // The bounds 5 and 5 match the five slots of d.checkKeys, which the loop indexes with the
    // list's own positions.
    te::DataList keys = s.list("checkKeys", {5, 5});
    for (size_t i = 0; i < keys.size(); ++i) {
        // Declared inside the loop so that it is empty for each entry; an entry that yields no
        // text then fails the length test instead of passing with the preceding key.
        std::string k;
        keys.text(i, k);
        if (k.size() == 8)
            d.checkKeys[i] = k;
        else
            keys.fail(i, "a text of exactly 8 characters");
    }
    s.onlyKnownKeys();
    top.onlyKnownKeys();
}

te::DataResult<SettingsData> read(te::DataDocument doc) {
    SettingsData d;
    readSettings(doc.root(), d);
    return doc.finish(std::move(d));
}

}  // namespace

te::DataResult<SettingsData> SettingsData::parse(std::string_view text, std::string_view source) {
    return read(te::DataDocument::parse(text, std::string(source)));
}

te::DataResult<SettingsData> SettingsData::load(const std::string& path) {
    return read(te::DataDocument::load(path));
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

// Has to run before Stats::Awake(), which installs checkKeys and looks at TESTMODE.
void SettingsData::applyTo(Stats& s) const {
    s.TESTMODE = TESTMODE;
    s.checkKeys = checkKeys;
}

}  // namespace tessera
