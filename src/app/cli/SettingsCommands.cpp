// `tessera settings check FILE`, `tessera settings export FILE` and `tessera prefs`: the settings
// file of the tuning record and the stored settings, for the game's makers and for tests.
#include "app/cli/SettingsCommands.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/cli/Commands.h"
#include "app/run/Paths.h"
#include "app/scene/SettingsOverrides.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/storage/PlayerPrefs.h"
#include "settings/SettingsData.h"
#include "settings/XMLOp.h"

namespace tessera {

namespace {

// Each entry of the field table carries a type tag and a member pointer for each type. Only the
// pointer that matches the tag is read, so a new field type needs its own case here. The two lists
// fit none of these types and are printed after the table's fields.
std::string describeRecord(const CONSTATNS& c) {
    std::string out;
    for (const CONSTATNS::Field& f : CONSTATNS::fields()) {
        switch (f.type) {
            case CONSTATNS::FieldType::Float:
                out += fmt::format("{} = {}\n", f.name, XMLOp::formatFloat(c.*(f.f)));
                break;
            case CONSTATNS::FieldType::Int:
                out += fmt::format("{} = {}\n", f.name, c.*(f.i));
                break;
            case CONSTATNS::FieldType::Bool:
                out += fmt::format("{} = {}\n", f.name, c.*(f.b) ? "true" : "false");
                break;
        }
    }
    // A null list and a list without items print differently, as `none` and `empty`. The null test
    // must come first, since the next one dereferences the pointer; `characters` below keeps the
    // same order.
    if (!c.upgrades)
        out += "upgrades = none\n";
    else if (c.upgrades->empty())
        out += "upgrades = empty\n";
    else
        for (size_t i = 0; i < c.upgrades->size(); ++i) {
            const auto& u = (*c.upgrades)[i];
            out += fmt::format(
                "upgrades[{}] = ITEM_ID={} STARTING_COST={} PRICE_MULTIPLIER={} PRICE_POWER_FACTOR={}\n", i,
                u.ITEM_ID, XMLOp::formatFloat(u.STARTING_COST), XMLOp::formatFloat(u.PRICE_MULTIPLIER),
                XMLOp::formatFloat(u.PRICE_POWER_FACTOR));
        }
    if (!c.characters)
        out += "characters = none\n";
    else if (c.characters->empty())
        out += "characters = empty\n";
    else
        for (size_t i = 0; i < c.characters->size(); ++i) {
            const auto& ch = (*c.characters)[i];
            out += fmt::format("characters[{}] = ID={} TYPE={} VIDEO_R={} COIN_R={}\n", i, ch.ID,
                               toString(ch.TYPE), ch.VIDEO_R, XMLOp::formatFloat(ch.COIN_R));
        }
    return out;
}

// The record is printed only after the whole file has been read, so a failing file leaves stdout
// empty and gives status 1 with the reason on stderr.
int checkFile(const std::string& file) {
    auto r = XMLOp::Deserialize<CONSTATNS>(file);
    if (!r) {
        std::fprintf(stderr, "tessera: %s\n", r.error.message().c_str());
        return 1;
    }
    std::fputs(describeRecord(*r.value).c_str(), stdout);
    return 0;
}

int exportFile(const AppOptions& options, const std::string& file) {
    SettingsData data;
    if (std::string e = loadSettingsData(options, data); !e.empty()) {
        std::fprintf(stderr, "tessera: %s\n", e.c_str());
        return 1;
    }
    // Tested the other way round from Deserialize: a value here is the error, and an empty result
    // means success.
    if (auto e = XMLOp::Serialize(data.VARIABLE, file)) {
        std::fprintf(stderr, "tessera: %s\n", e->message().c_str());
        return 1;
    }
    std::printf("wrote %s\n", file.c_str());
    return 0;
}

// A checked value reads back the same under two different defaults only when its check holds.
std::string checkedValue(const te::PlayerPrefs::Entry& e) {
    constexpr const char* kFails = "(check fails: reads as the caller's default)";
    switch (e.type) {
        case te::PlayerPrefs::Type::Int: {
            // With a failing check `a` becomes INT_MIN and `b` INT_MAX, so they differ and kFails
            // is returned. With a valid check and a stored 7 both reads give 7. Even a stored
            // INT_MIN is shown correctly, because the second read gives INT_MIN too.
            const int a = te::CheckedPrefs::getInt(e.key, INT_MIN),
                      b = te::CheckedPrefs::getInt(e.key, INT_MAX);
            return a == b ? std::to_string(a) : kFails;
        }
        case te::PlayerPrefs::Type::Float: {
            const float a = te::CheckedPrefs::getFloat(e.key, -1.0f),
                        b = te::CheckedPrefs::getFloat(e.key, 1.0f);
            // Bits are compared instead of values because a stored NaN is unequal to itself and
            // would otherwise be reported as a failed check.
            return std::memcmp(&a, &b, sizeof a) == 0 ? XMLOp::formatFloat(a) : kFails;
        }
        case te::PlayerPrefs::Type::String: {
            // Each literal is split because `a` and `b` are hex digits: written together, `\x01a`
            // would be read as the single character 0x1a.
            const std::string a = te::CheckedPrefs::getString(e.key,
                                                              "\x01"
                                                              "a");
            const std::string b = te::CheckedPrefs::getString(e.key,
                                                              "\x01"
                                                              "b");
            return a == b ? a : kFails;
        }
    }
    return kFails;
}

const char* typeName(te::PlayerPrefs::Type t) {
    switch (t) {
        case te::PlayerPrefs::Type::Int:
            return "int";
        case te::PlayerPrefs::Type::Float:
            return "float";
        case te::PlayerPrefs::Type::String:
            return "string";
    }
    return "?";
}

std::string plainValue(const te::PlayerPrefs::Entry& e) {
    switch (e.type) {
        case te::PlayerPrefs::Type::Int:
            return std::to_string(e.intValue);
        case te::PlayerPrefs::Type::Float:
            return XMLOp::formatFloat(e.floatValue);
        case te::PlayerPrefs::Type::String:
            return e.stringValue;
    }
    return {};
}

int listPrefs(const AppOptions& options) {
    const std::string dir = findExistingDataDir(options);
    if (dir.empty()) return 1;
    SettingsData data;
    // A failed load is only a warning here: the entries can still be listed, and just the verdict
    // on checked values depends on the keys.
    if (std::string e = loadSettingsData(options, data); !e.empty())
        std::fprintf(stderr, "tessera: %s; checking with the built-in check keys\n", e.c_str());
    // Must run before the listing loop, because checkedValue reads through CheckedPrefs.
    te::CheckedPrefs::installKeys(data.checkKeys);
    if (!std::filesystem::exists(std::filesystem::path(dir) / te::PlayerPrefs::kFileName)) {
        std::fprintf(stderr, "tessera: no stored settings in %s\n", dir.c_str());
        return 0;
    }
    // Only read: a damaged store is reported and left for the game's next start to set aside.
    const auto opened = te::PlayerPrefs::openToRead(dir);
    if (!opened.ok) {
        std::fprintf(stderr, "tessera: %s\n", opened.message.c_str());
        return 1;
    }
    if (!opened.message.empty()) std::fprintf(stderr, "tessera: %s\n", opened.message.c_str());
    const auto entries = te::PlayerPrefs::entries();
    const std::string suffix(te::CheckedPrefs::kCheckSuffix);
    auto has = [&](const std::string& key) {
        for (const auto& e : entries)
            if (e.key == key) return true;
        return false;
    };
    // For a key `coins`, the entry named `coins` plus the suffix is skipped and `coins` is printed
    // as checked. If `coins` itself is absent, the suffixed entry gets its own line. The substr
    // length cannot wrap, since ends_with has already shown that the key is at least as long as
    // the suffix.
    for (const auto& e : entries) {
        // A check text belongs to its value's line; one without its value is shown as it is.
        if (e.key.ends_with(suffix) && has(e.key.substr(0, e.key.size() - suffix.size()))) continue;
        const bool checked = has(e.key + suffix);
        // The widths are minimums, so a key over 32 characters pushes the columns right instead of
        // being cut. The temporary string lives until printf returns, which keeps its c_str()
        // valid.
        std::printf("%-32s %-8s %-6s %s\n", e.key.c_str(), checked ? "checked" : "engine", typeName(e.type),
                    (checked ? checkedValue(e) : plainValue(e)).c_str());
    }
    te::PlayerPrefs::close();
    return 0;
}

}  // namespace

// An empty string means success. `data` is left untouched until the file has loaded; the overrides
// then work on the new contents, so an error from them returns with `data` already replaced.
std::string loadSettingsData(const AppOptions& options, SettingsData& data) {
    const std::string assets = findAssetsDir(options);
    if (assets.empty()) return "no assets folder found (give one with --assets DIR)";
    auto loaded = SettingsData::load((std::filesystem::path(assets) / "data" / "settings.json").string());
    if (!loaded) return loaded.error.message();
    data = std::move(*loaded.value);
    return applySettingsOverrides(options.settingsServer, options.settingsVersion, data);
}

// Parsing runs no command: each callback only stores one in `action` for the caller to run later.
// `options` and `action` are held by reference, so both must outlive the parse, and `options` the
// run as well.
void registerSettingsCommands(CLI::App& app, AppOptions& options, CommandAction& action) {
    // Shared because the parser fills the string after this function has returned. Both
    // subcommands can use one string, as exactly one of them is accepted per call.
    auto file = std::make_shared<std::string>();
    CLI::App* settings = app.add_subcommand("settings", "The settings file of the tuning record");
    settings->require_subcommand(1);
    settings->fallthrough();

    CLI::App* check = settings->add_subcommand("check", "Read FILE as the game would and print every field");
    check->add_option("FILE", *file, "Settings file")->required();
    check->fallthrough();
    check->callback([&action, file] { action = [file] { return checkFile(*file); }; });

    CLI::App* exp =
        settings->add_subcommand("export", "Write the built-in record (the scene's values) to FILE");
    exp->add_option("FILE", *file, "Settings file to write")->required()->check(outputFileCheck());
    exp->fallthrough();
    exp->callback(
        [&options, &action, file] { action = [&options, file] { return exportFile(options, *file); }; });

    CLI::App* prefs = app.add_subcommand("prefs", "Print every stored key with its store, type and value");
    prefs->fallthrough();
    prefs->callback([&options, &action] { action = [&options] { return listPrefs(options); }; });
}

}  // namespace tessera
