// Tools for the game's makers: preview a level's board or a heap layout, and check the catalogue.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/cli/Commands.h"
#include "app/run/AppOptions.h"
#include "app/run/Paths.h"
#include "app/scene/FloorLinks.h"
#include "app/scene/LevelRigBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/render/RenderContext.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/Level_Creator.h"
#include "shapes/ShapeBuilder.h"
#include "ui/VeloGlobal.h"

namespace tessera {

namespace {

// A heap of more cubes than this is no layout anyone reads; a cube far smaller or larger than the
// board's cell makes no heap the game builds.
constexpr int kMaxHeapCubes = 1000000;
// Limits for --cube-scale, both included.
constexpr double kMinCubeScale = 0.01, kMaxCubeScale = 100;

using json = nlohmann::ordered_json;

// Four decimals are plenty for a layout and keep float noise out of the output.
json vec(const te::Vector3& v) {
    // Rounds in double, so 1.23456 becomes 12346 / 10000 = 1.2346. Adding 0.0 turns a negative
    // zero into a plain one: -0.00001 rounds to -0.0 and would otherwise be printed as "-0.0".
    auto r = [](float f) { return std::round(static_cast<double>(f) * 1e4) / 1e4 + 0.0; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}

// Positions and rotations are parallel lists: entry i of both belongs to cube i. The ordered JSON
// type keeps the keys in the order written here.
json layout(_SHAPETYPE kind, const std::vector<te::Vector3>& pos, const std::vector<te::Vector3>& rot) {
    json p = json::array(), r = json::array();
    for (const auto& v : pos) p.push_back(vec(v));
    for (const auto& v : rot) r.push_back(vec(v));
    return {{"kind", ShapeTypeName(kind)}, {"positions", p}, {"rotations", r}};
}

// Fills the catalogue, and with an assets folder the level data too, from whichever folders are
// known. The messages gathered on the way go to stderr whatever the result, so callers only need
// to turn false into exit code 1.
bool loadCatalogue(const AppOptions& o, const std::string& dir, LevelData& data, LevelCatalog& cat) {
    const std::string assets = findAssetsDir(o);
    std::vector<std::string> errors;
    bool ok;
    // Three cases: with neither folder there is nothing to load, with only a picture folder the
    // catalogue comes from it alone, and with assets the game's own loader gets both, dir possibly
    // empty.
    if (assets.empty() && dir.empty()) {
        errors.push_back("no assets folder found; pass --assets DIR or --catalog DIR");
        ok = false;
    } else if (assets.empty()) {
        ok = LevelCatalog::FromDirectory(dir, cat, errors);  // built-in defaults for the rest
    } else {
        ok = LevelCatalog::LoadForGame(assets, dir, data, cat, errors);
    }
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return ok;
}

// Draws the level as the player first sees it (board, walls, heap) into a PNG.
int levelPicture(const AppOptions& o, const LevelData& data, std::shared_ptr<LevelCatalog> cat, int level,
                 const std::string& path) {
    // Created before the scene and therefore destroyed after it, so the context is still there
    // while the scene is drawn, read back and torn down.
    auto gl = te::OffscreenContext::create(o.width, o.height);
    if (!gl) {
        std::fprintf(stderr, "level show: no offscreen OpenGL for --screenshot\n");
        return 1;
    }
    te::Scene scene;
    // The same size as the offscreen target, so the view is laid out for the picture that is
    // written; it comes from --size, 540x960 by default.
    te::Screen::setSize(o.width, o.height);
    te::GameObject& camGo = LevelRigBuilder::BuildCamera(scene, data);
    auto* cam = camGo.getComponent<te::Camera>();
    cam->clearFlags = te::Camera::ClearFlags::Gradient;
    Level_Creator& lc = LevelRigBuilder::Build(scene, data, cat);
    // Has to be set before the runner starts, because the first frame already builds the board for
    // this level.
    lc.CurrentLevel = level;
    te::SceneRunner runner(scene, 1.0f / 60);
    // 0.2 s at 60 frames a second is about 12 frames, while 0.03 s is over within two, which
    // leaves the heap several frames to appear.
    runner.runFor(0.2f);  // the first frame builds the board, the heap follows 0.03 s later
    te::Picture img = te::FrameCapture::read();
    // This text is reported when the image is empty, as the write is then skipped; otherwise the
    // writer is given the string for its own reason.
    std::string why = "nothing was drawn";
    if (img.empty() || !te::Png::write(path, img, false, &why)) {
        std::fprintf(stderr, "level show: could not write the picture '%s': %s\n", path.c_str(), why.c_str());
        return 1;
    }
    std::printf("picture of level %d: %s (%dx%d)\n", level, path.c_str(), img.width, img.height);
    return 0;
}

int levelShow(const AppOptions& o, int level, const std::string& dir, bool asJson, const std::string& shot) {
    LevelData data;
    auto cat = std::make_shared<LevelCatalog>();
    if (!loadCatalogue(o, dir, data, *cat)) return 1;
    // A picture path takes over completely: neither the text nor the JSON form is printed, and the
    // picture builds its own scene with a camera and frames.
    if (!shot.empty()) return levelPicture(o, data, cat, level, shot);
    te::Scene scene;
    Level_Creator& lc = LevelRigBuilder::Build(scene, data, cat);
    lc.CurrentLevel = level;
    lc.CreateLevel(-1);  // the heap layout is made at once; no frame runs, so no physics

    // The JSON lists rows from index 0 upwards, while the text form below starts at the highest
    // row. For a board 3 high, the first entry of "map" is the last line of the text.
    if (asJson) {
        json map = json::array(), colors = json::array(), list = json::array();
        for (int r = 0; r < lc.levelHeight; ++r) {
            map.push_back(lc.currentLevelMap[static_cast<size_t>(r)]);
            json row = json::array();
            for (const auto& c : lc.currentColorMap[static_cast<size_t>(r)])
                row.push_back(VeloGlobal::ColorToHex(c));
            colors.push_back(row);
        }
        // Each entry is a [row, column] pair, with the row counted as in "map".
        for (const auto& cell : lc.emptyCubeList)
            list.push_back(json::array({cell->rowIndex, cell->columnIndex}));
        json out = {{"level", level},
                    {"picture", lc.currentPicturePath()},
                    {"width", lc.levelWidth},
                    {"height", lc.levelHeight},
                    {"mirrored", lc.isMirrored()},
                    {"holes", lc.requireCounter},
                    {"map", map},
                    {"colors", colors},
                    {"emptyCubeList", list},
                    {"heap", layout(lc.heapKind(), lc.heapPositions(), lc.heapRotations())}};
        std::printf("%s\n", out.dump().c_str());
        return 0;
    }
    std::printf("level %d\npicture %s\nsize %d x %d\nmirrored %s\nholes %d\nheap %s\n", level,
                lc.currentPicturePath().c_str(), lc.levelWidth, lc.levelHeight,
                lc.isMirrored() ? "yes" : "no", lc.requireCounter, ShapeTypeName(lc.heapKind()));
    // Row 0 is the bottom of the board, so printing downwards from the last row shows it upright.
    // A row "0110" comes out as ".##.".
    for (int r = lc.levelHeight - 1; r >= 0; --r) {
        std::string row = lc.currentLevelMap[static_cast<size_t>(r)];
        for (char& ch : row) ch = ch == '1' ? '#' : '.';
        std::printf("%s\n", row.c_str());
    }
    return 0;
}

int heapShow(const AppOptions& o, const std::string& kindText, int count, float cubeScale, long long seed,
             bool asJson) {
    _SHAPETYPE kind = _SHAPETYPE::CIRCLE;
    ParseShapeType(kindText, kind);  // the option's check let only the known kinds through
    te::Scene scene;
    FloorLinks::connect();  // the picture kind reads its picture through the level's reader
    // The option's check keeps the seed within 0 to UINT32_MAX, so the cast loses nothing. Seeding
    // must come before ChooseShape, which is where RANDOM draws from the generator.
    scene.random().initState(static_cast<uint32_t>(seed));
    auto& sb = scene.createObject("ShapeBuilder").addComponent<ShapeBuilder>();
    const std::string assets = findAssetsDir(o);
    // A missing assets folder is no error here: the root is left empty and the layout is still
    // attempted.
    sb.resourceRoot = assets.empty() ? std::string() : assets + "/levels";
    // Both lists get their full length before the builder is called, one entry per cube. With a
    // count of 0 they are empty and the text form prints only its heading.
    std::vector<te::Vector3> pos(static_cast<size_t>(count), te::Vector3(0)), rot = pos;
    LevelData defaults;
    sb.ChooseShape(kind, pos, rot, cubeScale, defaults.heapParentPosition);
    if (asJson) {
        // Reports the shape the builder says it used and not the KIND argument, as the two may
        // differ for RANDOM.
        json out = layout(sb.lastShape(), pos, rot);
        out["count"] = count;
        std::printf("%s\n", out.dump().c_str());
        return 0;
    }
    std::printf("heap %s, %d cubes\n", ShapeTypeName(sb.lastShape()), count);
    for (size_t i = 0; i < pos.size(); ++i)
        std::printf("%zu  %.4f %.4f %.4f  %.4f %.4f %.4f\n", i, pos[i].x, pos[i].y, pos[i].z, rot[i].x,
                    rot[i].y, rot[i].z);
    return 0;
}

int catalogCheck(const AppOptions& o, const std::string& dir) {
    LevelData data;
    LevelCatalog cat;
    // A failure does not return at once: the pictures that did load are still listed, and only
    // then does the result decide the exit code. The closing "ok" line appears on success alone.
    const bool ok = loadCatalogue(o, dir, data, cat);
    for (size_t i = 0; i < cat.pictures.size(); ++i) {
        const LevelPicture& p = cat.pictures[i];
        if (p.width == 0) continue;  // unreadable: already reported
        std::printf("%s  %d x %d  %d holes\n", cat.fileOf(i).c_str(), p.width, p.height, p.OpaqueCount());
    }
    if (!ok) return 1;
    std::printf("%zu pictures, play order of %zu levels: ok\n", cat.pictures.size(), cat.levelList.size());
    return 0;
}

}  // namespace

// Adds "level show", "heap" and "catalog check". The callbacks run while CLI11 parses and do no
// work of their own; they only store the action, which runCommandLine calls afterwards and whose
// result becomes the exit code.
void registerLevelCommands(CLI::App& app, AppOptions& o, CommandAction& action) {
    auto* level = app.add_subcommand("level", "Preview the board of a level");
    auto* show = level->add_subcommand("show", "Build level N as the game would and print it");
    // The values are shared pointers because this function returns before the command line is
    // parsed: CLI11 writes through them later, and the copies in the lambdas keep them alive until
    // the action has run.
    auto n = std::make_shared<int>(1);
    auto catalog = std::make_shared<std::string>();
    auto asJson = std::make_shared<bool>(false);
    auto shot = std::make_shared<std::string>();
    show->add_option("N", *n, "Level number, from 1")->required()->check(integerFrom(1, kMaxLevels));
    show->add_option("--screenshot", *shot, "Draw the level as the player first sees it into this PNG")
        ->check(outputFileCheck());
    show->add_option("--catalog", *catalog, "Use the PNG pictures of this folder as the catalogue");
    show->add_flag("--json", *asJson, "Print one JSON object");
    show->callback([&o, &action, n, catalog, asJson, shot] {
        action = [&o, n, catalog, asJson, shot] {
            // The command's own --catalog wins, and without it the binary's applies, so `tessera
            // --catalog D level show 3` and `tessera level show 3 --catalog D` use the same
            // folder.
            return levelShow(o, *n, catalog->empty() ? o.catalogDir : *catalog, *asJson, *shot);
        };
    });
    // Makes a bare `tessera level` a parse error instead of falling through to starting the game.
    level->require_subcommand(1);

    auto* heap = app.add_subcommand("heap", "Print the heap layout of N cubes of a kind");
    auto kind = std::make_shared<std::string>();
    auto count = std::make_shared<int>(0);
    auto scale = std::make_shared<float>(1.0f);
    // Wider than int, because a seed may go up to 4294967295.
    auto seed = std::make_shared<long long>(0);
    auto heapJson = std::make_shared<bool>(false);
    heap->add_option("KIND", *kind, "CIRCLE, RECTANGLE, PYRAMID, IMAGES or RANDOM")
        ->required()
        ->check(CLI::Validator(
            [](std::string& s) -> std::string {
                // Only receives the parsed kind, which is dropped here; heapShow parses the same
                // text again.
                _SHAPETYPE k;
                return ParseShapeType(s, k)
                           ? ""
                           : "must be CIRCLE, RECTANGLE, PYRAMID, IMAGES or RANDOM, not \"" + s + "\"";
            },
            ""));
    // Positional arguments are filled in the order they are added, so the kind comes before the
    // number: `tessera heap PYRAMID 30`.
    heap->add_option("N", *count, "Number of cubes")->required()->check(integerFrom(0, kMaxHeapCubes));
    heap->add_option("--cube-scale", *scale, "Edge length of one cube")
        ->check(numberFrom(kMinCubeScale, kMaxCubeScale, "units"));
    heap->add_option("--seed", *seed, "Seed of the shared generator (RANDOM draws from it)")
        ->check(integerFrom(0, UINT32_MAX));
    heap->add_flag("--json", *heapJson, "Print one JSON object");
    heap->callback([&o, &action, kind, count, scale, seed, heapJson] {
        action = [&o, kind, count, scale, seed, heapJson] {
            return heapShow(o, *kind, *count, *scale, *seed, *heapJson);
        };
    });

    auto* cat = app.add_subcommand("catalog", "Check the level catalogue");
    auto* check = cat->add_subcommand("check", "Every picture loads and has a hole; the play order is valid");
    auto dir = std::make_shared<std::string>();
    check->add_option("DIR", *dir, "A folder of PNG pictures instead of the shipped catalogue");
    check->callback([&o, &action, dir] {
        // DIR may be left out or empty; the binary's --catalog folder is used then, and if that is
        // empty too, the shipped catalogue.
        action = [&o, dir] { return catalogCheck(o, dir->empty() ? o.catalogDir : *dir); };
    });
    cat->require_subcommand(1);
}

}  // namespace tessera
