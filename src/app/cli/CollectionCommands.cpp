// `tessera collection [--json]`: every vehicle and theme entry with its unlock rule, counters and
// flags, read from the data folder. `tessera collection capture [--out DIR] [--size N]`: renders
// the tile picture of every vehicle model off-screen (with alpha) and writes them into DIR
// (default: the assets' picture folder) as vehicle_<i>.png.
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/cli/Commands.h"
#include "app/cli/SettingsCommands.h"
#include "app/run/AppOptions.h"
#include "app/run/Paths.h"
#include "app/run/TempFolder.h"
#include "app/scene/VehicleModels.h"
#include "collection/CollectionData.h"
#include "collection/Render_Character.h"
#include "engine/core/FileBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/storage/PlayerPrefs.h"
#include "settings/CONSTATNS.h"
#include "settings/SettingsData.h"

namespace tessera {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// The text goes into both the JSON and the table, so a renamed string changes what scripts reading
// `--json` see. The switch has no default, which lets a compiler warn about an enumerator left out
// here, and a value outside the enum falls through to "?".
const char* unlockName(ch_element::UNLOCKTYPE t) {
    switch (t) {
        case ch_element::UNLOCKTYPE::COINS:
            return "COINS";
        case ch_element::UNLOCKTYPE::VIDEOS:
            return "VIDEOS";
        case ch_element::UNLOCKTYPE::DISTANCE:
            return "DISTANCE";
        case ch_element::UNLOCKTYPE::SOCIAL:
            return "SOCIAL";
        case ch_element::UNLOCKTYPE::FREE:
            return "FREE";
        case ch_element::UNLOCKTYPE::RETENTION:
            return "RETENTION";
        case ch_element::UNLOCKTYPE::DELETED:
            return "DELETED";
    }
    return "?";
}

// Only videos, coins and level rules carry a number. The other kinds leave the buffer as the empty
// string it starts as, so their table column is blank. `%g` drops needless decimals: 500.0 coins
// reads "500 coins".
std::string requirement(const CollectionData::Tile& t) {
    char buf[64] = "";
    switch (t.unlock) {
        case ch_element::UNLOCKTYPE::VIDEOS:
            std::snprintf(buf, sizeof buf, "%d videos", t.videos);
            break;
        case ch_element::UNLOCKTYPE::COINS:
            std::snprintf(buf, sizeof buf, "%g coins", t.coins);
            break;
        case ch_element::UNLOCKTYPE::DISTANCE:
            std::snprintf(buf, sizeof buf, "level %g", t.level);
            break;
        default:
            break;
    }
    return buf;
}

// Fills `out` only on success: with no assets folder, or a file that does not load, it returns
// false and leaves the caller's data as it was. Both commands then end with exit code 1.
bool loadCollection(const AppOptions& o, CollectionData& out) {
    const std::string assets = findAssetsDir(o);
    if (assets.empty()) return false;
    auto load = CollectionData::Load((fs::path(assets) / "data" / "collection.json").string());
    if (!load) {
        std::fprintf(stderr, "tessera: %s\n", load.error.message().c_str());
        return false;
    }
    out = std::move(*load.value);
    return true;
}

// Gathers everything into JSON arrays first, whichever output is wanted, and the table is then
// printed from those same arrays, so the two forms cannot disagree. Warnings go to stderr, which
// keeps stdout parseable with `--json`.
int listCollection(const AppOptions& o, bool asJson) {
    CollectionData data;
    if (!loadCollection(o, data)) return 1;
    const std::string dir = findExistingDataDir(o);
    if (dir.empty()) return 1;
    SettingsData settings;
    if (std::string e = loadSettingsData(o, settings); !e.empty())
        std::fprintf(stderr, "tessera: %s; checking with the built-in check keys\n", e.c_str());
    // The keys go in before the first read through CheckedPrefs below, and also after a failed
    // settings load, with whatever `settings` then holds.
    te::CheckedPrefs::installKeys(settings.checkKeys);
    // Only read; a folder the game never saved into shows a fresh install.
    if (std::filesystem::exists(std::filesystem::path(dir) / te::PlayerPrefs::kFileName)) {
        const auto opened = te::PlayerPrefs::openToRead(dir);
        if (!opened.ok) {
            std::fprintf(stderr, "tessera: %s\n", opened.message.c_str());
            return 1;
        }
        // An open that succeeded can still carry a message: it is shown as a warning and the
        // listing goes on.
        if (!opened.message.empty()) std::fprintf(stderr, "tessera: %s\n", opened.message.c_str());
    }
    using P = te::CheckedPrefs;
    // With nothing stored, the selection falls back to the default index from the collection data,
    // so a fresh install still marks an entry as selected if that index is in the list.
    const int selected = P::getInt("ScurrentSelected", data.DEFAULT_CHAR_INDEX);
    const int themeSelected = P::getInt("ScurrentThemeSelected", data.DEFAULT_THEME_INDEX);
    json vehicles = json::array(), themes = json::array();
    // The fields vehicles and themes share. `json` is the ordered kind, so the keys are printed in
    // the order written here.
    auto entry = [](int i, const CollectionData::Tile& t, int watched, bool unlocked, bool isSelected) {
        return json{{"index", i},         {"name", t.model},      {"unlock", unlockName(t.unlock)},
                    {"videos", t.videos}, {"coins", t.coins},     {"level", t.level},
                    {"watched", watched}, {"unlocked", unlocked}, {"selected", isSelected}};
    };
    for (size_t i = 0; i < data.vehicles.size(); ++i) {
        const int n = static_cast<int>(i);
        const auto& t = data.vehicles[i];
        // FREE entries are unlocked at every start, stored or not.
        const bool unlocked =
            P::getInt("ScS" + std::to_string(n), 0) == 1 || t.unlock == ch_element::UNLOCKTYPE::FREE;
        // Stored state is keyed by position, not by model name: vehicle 3 reads "ScS3" and
        // "watched_v_3". Reordering the entries in collection.json would therefore hand one
        // vehicle's state to another.
        json e = entry(n, t, P::getInt("watched_v_" + std::to_string(n), 0), unlocked, n == selected);
        e["carousel_unlock"] = toString(CollectionData::CarouselType(t.unlock));
        vehicles.push_back(e);
    }
    for (size_t i = 0; i < data.themes.size(); ++i) {
        const int n = static_cast<int>(i);
        const auto& t = data.themes[i];
        const bool unlocked =
            P::getInt("StS" + std::to_string(n), 0) == 1 || t.unlock == ch_element::UNLOCKTYPE::FREE;
        themes.push_back(
            entry(n, t, P::getInt("t_watched_v_" + std::to_string(n), 0), unlocked, n == themeSelected));
    }
    // The last reads from the prefs. A new value to print has to be fetched above the close that
    // follows, as the output code below works from the copies.
    const int badge = P::getInt("c_notificationStatus", 0), themeBadge = P::getInt("t_notificationStatus", 0);
    te::PlayerPrefs::close();

    if (asJson) {
        json out = {{"vehicles", vehicles},          {"themes", themes},
                    {"selected", selected},          {"themeSelected", themeSelected},
                    {"c_notificationStatus", badge}, {"t_notificationStatus", themeBadge}};
        std::printf("%s\n", out.dump(2).c_str());
        return 0;
    }
    std::printf("vehicles (badge %d)\n", badge);
    for (size_t i = 0; i < data.vehicles.size(); ++i) {
        // `vehicles` was filled in the same order as `data.vehicles`, one entry for each, so a
        // single index serves both. The nine-character unlock column just fits "RETENTION".
        const json& e = vehicles[i];
        std::printf("  %3zu %-16s %-9s %-12s watched %-3d %-8s%s\n", i, data.vehicles[i].model.c_str(),
                    e["unlock"].get<std::string>().c_str(), requirement(data.vehicles[i]).c_str(),
                    e["watched"].get<int>(), e["unlocked"].get<bool>() ? "unlocked" : "locked",
                    e["selected"].get<bool>() ? " selected" : "");
    }
    std::printf("themes (badge %d)\n", themeBadge);
    for (size_t i = 0; i < data.themes.size(); ++i) {
        const json& e = themes[i];
        std::printf("  %3zu %-16s %-9s %-12s watched %-3d %-8s%s\n", i, data.themes[i].model.c_str(),
                    e["unlock"].get<std::string>().c_str(), requirement(data.themes[i]).c_str(),
                    e["watched"].get<int>(), e["unlocked"].get<bool>() ? "unlocked" : "locked",
                    e["selected"].get<bool>() ? " selected" : "");
    }
    return 0;
}

// Every vehicle model in turn before a camera, in a three-quarter view from the front.
// All pictures on one sheet, eight to a row, over the tiles' own background colour: for a look
// at the whole catalogue at once.
bool writeSheet(const std::vector<te::Picture>& pics, int size, const std::string& path, std::string& why) {
    // Rounds up to whole rows: 9 pictures give (9 + 7) / 8 = 2. At the largest size the command
    // accepts, 2048, the sheet is 8 * 2048 = 16384 pixels wide.
    const int cols = 8, rows = static_cast<int>((pics.size() + cols - 1) / cols);
    te::Picture sheet(cols * size, rows * size);
    const te::Color bg(0.93f, 0.94f, 0.97f, 1);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) sheet.setPixel(x, y, bg);
    for (size_t i = 0; i < pics.size(); ++i) {
        // Column from the remainder, row from the quotient: at size 256, picture 9 starts at (256,
        // 256). The loops below stop at `size`, so a larger picture is cropped rather than
        // spilling into the next cell.
        const int ox = static_cast<int>(i % cols) * size, oy = static_cast<int>(i / cols) * size;
        for (int y = 0; y < pics[i].height && y < size; ++y)
            for (int x = 0; x < pics[i].width && x < size; ++x) {
                const te::Color c = pics[i].pixel(x, y);
                // The picture's alpha serves as the blend weight and its colour is made opaque
                // first, so the sheet has no transparency: alpha 0 leaves the background, and 0.5
                // turns a red of 0.5 over 0.93 into 0.715.
                sheet.setPixel(ox + x, oy + y, te::Color::Lerp(bg, te::Color(c.r, c.g, c.b, 1), c.a));
            }
    }
    return te::Png::write(path, sheet, false, &why);
}

// Render_Character draws the models into a work folder, and the finished files are then copied to
// the target one by one. A vehicle that fails is reported and skipped, and the rest still get
// their pictures.
int capture(const AppOptions& o, const std::string& outDir, int size, const std::string& sheetPath) {
    CollectionData data;
    if (!loadCollection(o, data)) return 1;
    const std::string target =
        outDir.empty() ? (fs::path(findAssetsDir(o)) / data.pictures).string() : outDir;
    // Created before the scene, the material and the meshes, and, being declared first, destroyed
    // after them, so the OpenGL context outlives what was made in it.
    auto gl = te::OffscreenContext::create(size, size);
    if (!gl) {
        std::fprintf(stderr, "collection capture: no offscreen OpenGL here\n");
        return 1;
    }
    std::error_code ec;
    const TempFolder workFolder("tessera-capture");
    const fs::path& work = workFolder.path();
    // The error code is not looked at here: if the folder cannot be made, the writes into it fail
    // below and are reported for each picture.
    fs::create_directories(target, ec);

    te::Scene scene;
    te::Screen::setSize(size, size);
    te::GameObject& camGo = scene.createObject("captureCamera");
    // Tilted down 33 degrees from 4.9 back, the view drops about 4.9 * 0.65 = 3.2 by the centre,
    // so it passes close to the base of a model standing there. Height, distance and angle have to
    // change together.
    camGo.transform().setPosition({0, 3.3f, -4.9f});
    camGo.transform().setEulerAngles({33, 0, 0});
    auto& cam = camGo.addComponent<te::Camera>();
    cam.fieldOfView = 30;
    cam.clearFlags = te::Camera::ClearFlags::SolidColor;
    cam.backgroundColor = te::Color(0, 0, 0, 0);  // the tile's own background shows through
    auto mat = te::Material::create("Tessera/Lit");
    te::GameObject& rcGo = scene.createObject("Render_Character");
    auto& rc = rcGo.addComponent<Render_Character>();
    rc.cam = &cam;
    rc.dataPath = work.string();
    rc.captureWidth = rc.captureHeight = size;
    for (size_t i = 0; i < data.vehicles.size(); ++i) {
        te::GameObject& m = scene.createObject("model_" + std::to_string(i));
        m.transform().setPosition({0, 0.25f, 0});
        m.transform().setEulerAngles({0, 145, 0});
        m.addComponent<te::MeshRenderer>(VehicleModels::mesh(data.vehicles[i].model), mat);
        // The models all stand on the same spot, so each starts inactive, or they would be drawn
        // through one another.
        m.setActive(false);
        // The order matters: the position in this list is the number the read-back below expects
        // in the file name.
        rc.characters.emplace_back(&m);
    }
    te::SceneRunner runner(scene, 1.0f / 60);
    rc.TakeIcon_Render();
    // The outcome is not checked here. If the run ends with pictures missing, the loop below fails
    // to read them and says which.
    runner.runUntil([&] { return !rc.isCapturing(); }, 120);
    int written = 0;
    std::vector<te::Picture> pics;
    for (size_t i = 0; i < data.vehicles.size(); ++i) {
        // The name has to match what Render_Character writes: at size 256, vehicle 3 is
        // "256Char3.png" in the work folder.
        const fs::path from = work / (std::to_string(size) + "Char" + std::to_string(i) + ".png");
        const fs::path to = fs::path(target) / CollectionData::PictureName(static_cast<int>(i));
        // Written as every other file of the game, so a tile name taken by a pipe or a folder is kept.
        std::string why;
        const std::optional<std::string> bytes = te::readFileBytes(from, te::kDefaultFileCap, &why);
        const te::WriteResult w = bytes ? te::writeFileAtomically(to, *bytes, te::FolderSync::Skip)
                                        : te::WriteResult(from.string(), why);
        if (!w) {
            std::fprintf(stderr, "collection capture: %s\n", w.error().c_str());
            continue;
        }
        ++written;
        if (sheetPath.empty()) continue;  // the pictures are kept for the sheet, from the bytes in hand
        // Only pictures that were written and decode again reach the sheet, and they are packed
        // without gaps, so a cell's number is the vehicle's index only when none before it dropped
        // out.
        if (auto p = te::Png::decode(std::vector<uint8_t>(bytes->begin(), bytes->end())))
            pics.push_back(std::move(*p));
    }
    std::string why;
    if (!sheetPath.empty() && !writeSheet(pics, size, sheetPath, why))
        std::fprintf(stderr, "collection capture: could not write the sheet %s: %s\n", sheetPath.c_str(), why.c_str());
    std::printf("captured %d of %zu vehicle pictures (%dx%d) into %s\n", written, data.vehicles.size(), size,
                size, target.c_str());
    // Success means every vehicle picture was written. A sheet that could not be written is
    // reported above but does not change the exit code.
    return written == static_cast<int>(data.vehicles.size()) ? 0 : 1;
}

}  // namespace

void registerCollectionCommands(CLI::App& app, AppOptions& options, CommandAction& action) {
    // Parsing happens after this function has returned, so the option values live on the heap, and
    // the callbacks and actions hold shared copies that keep them alive.
    auto asJson = std::make_shared<bool>(false);
    auto out = std::make_shared<std::string>();
    auto size = std::make_shared<int>(256);
    auto sheet = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("collection", "Print every vehicle and theme entry with its state");
    cmd->add_flag("--json", *asJson, "As JSON");
    cmd->fallthrough();
    cmd->callback([&options, &action, asJson] {
        // For `collection capture` the callbacks of both commands run. This one only fills an
        // empty action while capture's assigns outright, so capture wins whichever runs first.
        if (!action) action = [&options, asJson] { return listCollection(options, *asJson); };
    });
    CLI::App* cap =
        cmd->add_subcommand("capture", "Render the tile picture of every vehicle (PNG with alpha)");
    cap->add_option("--out", *out, "Folder to write vehicle_<i>.png into (default: the assets' pictures)");
    cap->add_option("--size", *size, "Width and height in pixels")->check(integerFrom(32, 2048));
    cap->add_option("--sheet", *sheet, "Also write every picture on one PNG sheet")->check(outputFileCheck());
    cap->fallthrough();
    cap->callback([&options, &action, out, size, sheet] {
        // `options` is held by reference and must outlive the action. The option values are read
        // only when the action runs, after parsing is done.
        action = [&options, out, size, sheet] { return capture(options, *out, *size, *sheet); };
    });
}

}  // namespace tessera
