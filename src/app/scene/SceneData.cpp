/*
 * Fills one SceneData from the shipped data files and the command-line choices, and stops at the
 * first problem with a message in `error`. Small readers each handle one file, and most pass their
 * result through `take`. Order matters: some steps change or use what an earlier one loaded. After
 * a failure the record is only partly filled.
 */
#include "app/scene/SceneData.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/scene/SettingsOverrides.h"
#include "app/scene/SceneBuilder.h"
#include "app/scene/VehicleModels.h"
#include "engine/core/FileBytes.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SignedFiles.h"

namespace tessera {

namespace {

namespace fs = std::filesystem;

// Turns a load result into the bool-and-message form used here. On failure `into` keeps its old
// value.
template <class T>
bool take(te::DataResult<T> load, T& into, std::string& error) {
    if (!load) {
        error = load.error.message();
        return false;
    }
    into = std::move(*load.value);
    return true;
}

std::string dataFile(const SceneSources& src, const char* name) {
    return (fs::path(src.assetsDir) / "data" / name).string();
}

// All catalogue problems are reported together, one per line: "a" and "b" become "a", a line
// break, "b". Clearing `error` first keeps old text out and leaves no break at the front.
bool readLevels(const SceneSources& src, SceneData& d, std::string& error) {
    d.catalog = std::make_shared<LevelCatalog>();
    std::vector<std::string> problems;
    if (LevelCatalog::LoadForGame(src.assetsDir, src.catalogDir, d.level, *d.catalog, problems)) return true;
    error.clear();
    for (const auto& p : problems) error += (error.empty() ? "" : "\n") + p;
    return false;
}

bool readSettings(const SceneSources& src, SceneData& d, std::string& error) {
    if (!take(SettingsData::load(dataFile(src, "settings.json")), d.settings, error)) return false;
    // The overrides answer with a message, and an empty one means success, so this also clears
    // `error`.
    error = applySettingsOverrides(src.settingsServer, src.settingsVersion, d.settings);
    return error.empty();
}

bool readRemote(const SceneSources& src, SceneData& d, std::string& error) {
    if (!take(RemoteTuningData::load(dataFile(src, "remote.json")), d.remote, error)) return false;
    // An address from the command line wins over the one in remote.json. If both are empty the
    // check below is skipped and the address stays empty.
    d.remoteAddress = src.remoteConfig.empty() ? d.remote.address : src.remoteConfig;
    const std::string& a = d.remoteAddress;
    if (!a.empty() && !te::isHttpAddress(a)) {
        error = "--remote-config " + a + ": must be an http:// or https:// address";
        return false;
    }
    return true;
}

bool readAnalyticsAddress(const SceneSources& src, SceneData& d, std::string& error) {
    if (src.analyticsUrl.empty()) return true;
    const std::string& a = src.analyticsUrl;
    if (!te::isHttpAddress(a)) {
        error = "--analytics-url " + a + ": must be an http:// or https:// address";
        return false;
    }
    // Needs the services loaded already: loading them afterwards would replace the whole record
    // and lose this address.
    d.services.collectorAddress = a;
    return true;
}

// The team's public key: downloaded settings and remote values are checked against it.
bool readSigningKey(const SceneSources& src, std::string& error) {
    // When no signature is required the key file is not opened, so it may then be absent.
    if (!te::SignedFiles::required()) return true;
    const std::string path = dataFile(src, "signing.json");
    std::string why;
    const auto text = te::readFileBytes(path, 4096, &why);
    if (text) {
        // With exceptions off, malformed text gives a discarded value that is not an object, so it
        // ends in the same message as a missing key.
        const auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (!doc.is_object() || !doc.contains("publicKey") || !doc["publicKey"].is_string())
            why = "expected an object with the text \"publicKey\"";
        else
            te::SignedFiles::trust(doc["publicKey"].get<std::string>(), &why);
    }
    if (!why.empty()) {
        error = path + ": " + why + " (the game team's public key, made by `tessera sign --new-key`)";
        return false;
    }
    return true;
}

bool readCollection(const SceneSources& src, SceneData& d, std::string& error) {
    const std::string path = dataFile(src, "collection.json");
    if (!take(CollectionData::Load(path), d.collection, error)) return false;
    const auto& vehicles = d.collection.vehicles;
    // An unknown model name stops the start here, with its zero-based place: the third vehicle is
    // reported as vehicles[2].
    for (size_t i = 0; i < vehicles.size(); ++i)
        if (!VehicleModels::find(vehicles[i].model)) {
            error = path + ": vehicles[" + std::to_string(i) + "].model = \"" + vehicles[i].model +
                    "\": expected the name of one of the body models";
            return false;
        }
    return true;
}

}  // namespace

bool SceneData::read(const SceneSources& src, SceneData& d, std::string& error) {
    if (src.assetsDir.empty()) {
        error = "the game's assets were not found: pass --assets DIR (the folder holding data/ and levels/)";
        return false;
    }
    if (!take(PlayData::load(dataFile(src, "play.json")), d.play, error)) return false;
    if (!readLevels(src, d, error)) return false;
    // Read before the screen data, whose loader takes it.
    d.late = te::LateFiles::read(src.assetsDir);
    if (!take(UiSceneData::load(src.assetsDir, d.late), d.english, error)) return false;
    if (!readTranslations(src.assetsDir, d.translations, error)) return false;
    // `english` must stay untranslated, because labels are later matched to their translations by
    // their English text. Only the copy in `ui` is localized.
    d.ui = d.english;
    // Relies on readTranslations having made an entry for every text key, since the lookup by key
    // throws on a missing one.
    localizeTexts(d.translations, d.ui);
    // The chain stops at the first reader that fails, so `error` holds that reader's message and
    // no later file is read.
    return readSettings(src, d, error) &&
           take(ServicesData::load(dataFile(src, "services.json")), d.services, error) &&
           readAnalyticsAddress(src, d, error) && readRemote(src, d, error) && readSigningKey(src, error) &&
           readCollection(src, d, error) &&
           take(QualityData::load(dataFile(src, "quality.json")), d.quality, error) &&
           take(EconomyData::load(fs::path(src.assetsDir) / "data" / "economy.json"), d.economy, error);
}

}  // namespace tessera
