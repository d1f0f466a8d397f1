/*
 * Turns level.json into a LevelData, checking values against ranges as they are read. parse and
 * load differ only in where the document comes from; both hand it to read, which starts from the
 * struct's defaults, takes the catalogue first and then the other groups of settings. The reads
 * return nothing that is tested one by one: the outcome is settled by doc.finish at the end.
 */
#include "level/LevelData.h"

#include <string>

#include "engine/data/DataDocument.h"
#include "engine/data/DataList.h"

namespace tessera {

namespace {

constexpr te::NumberRange kScale{0.01, 10};
constexpr te::NumberRange kPosition{-10000, 10000};
// Used for a trigger's size, so the lower bound stays above zero, unlike the position range.
constexpr te::NumberRange kVolume{0.01, 100000};

void readCatalogue(te::DataSection& r, LevelData& d) {
    if (!r.require("finalPathList", "a list of picture paths (the catalogue needs at least one)")) return;
    te::DataList paths = r.list("finalPathList", {1});
    d.finalPathList.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) paths.text(i, d.finalPathList[i], te::TextRule::NotEmpty);
    // The play order below is checked against the number of paths, which means nothing if the path
    // list itself was refused.
    if (!r.ok()) return;

    // Highest valid index: three paths give 2, so play-order entries must lie in 0 to 2.
    const int last = static_cast<int>(d.finalPathList.size()) - 1;
    if (r.has("levelList")) {
        // Both bounds are the catalogue's size, so the play order must have one entry per picture.
        // Level_Creator picks a position within the catalogue's size and then looks it up in this
        // list. Entries are checked for range only; a picture may appear twice.
        te::DataList order = r.list("levelList", {d.finalPathList.size(), d.finalPathList.size()});
        d.levelList.resize(order.size());
        for (size_t i = 0; i < order.size(); ++i) order.integer(i, d.levelList[i], {0, last});
    } else {
        for (int i = 0; i <= last; ++i) d.levelList.push_back(i);  // no play order: catalogue order
    }
    r.flag("isForceFlip", d.isForceFlip);
}

te::DataResult<LevelData> read(te::DataDocument doc) {
    te::DataSection r = doc.root();
    LevelData d;
    readCatalogue(r, d);

    r.number("solidCubeScale", d.solidCubeScale, kScale);
    r.number("emptyCubeScale", d.emptyCubeScale, kScale);
    r.number("cubeScale", d.cubeScale, kScale);
    r.colour("solidColor", d.solidColor);
    r.vector3("holeTriggerSize", d.holeTriggerSize, {0.01, 100});
    r.vector3("holeTriggerCenter", d.holeTriggerCenter, {-100, 100});

    r.integer("gridTexturePixels", d.gridTexturePixels, {4, 1024});
    r.integer("gridLineWidth", d.gridLineWidth, {0, 512});
    // Compares the stored values, so it also covers a file that gives just one of the two keys. At
    // the default 32 pixels a width of 15 passes and 16 fails; a texture of 4 pixels fails with
    // the default width of 2.
    if (d.gridLineWidth * 2 >= d.gridTexturePixels)
        r.fail("gridLineWidth",
               "less than half of gridTexturePixels (" + std::to_string(d.gridTexturePixels) + ")");
    r.colour("gridLineColor", d.gridLineColor);
    r.colour("gridFillColor", d.gridFillColor);
    r.number("floorY", d.floorY, {-100, 100});
    r.number("holeMarkDepth", d.holeMarkDepth, {0.05, 1});

    r.flag("isInnerMode", d.isInnerMode);
    // Each pair ties a key to the address of its field in d, so one call serves the four sides
    // with the same range.
    for (auto [key, field] :
         {std::pair{"LeftMargin", &d.LeftMargin}, std::pair{"RightMargin", &d.RightMargin},
          std::pair{"TopMargin", &d.TopMargin}, std::pair{"BottomMargin", &d.BottomMargin}})
        r.number(key, *field, {0, 1000});
    // Unlike the outer margins, these may be negative.
    for (auto [key, field] : {std::pair{"Inner_LeftMargin", &d.Inner_LeftMargin},
                              std::pair{"Inner_RightMargin", &d.Inner_RightMargin},
                              std::pair{"Inner_TopMargin", &d.Inner_TopMargin},
                              std::pair{"Inner_BottomMargin", &d.Inner_BottomMargin}})
        r.number(key, *field, {-1000, 1000});
    r.number("wallHeight", d.wallHeight, {0.01, 100});
    r.colour("wallColor", d.wallColor);

    r.vector3("heapHolderPosition", d.heapHolderPosition, kPosition);
    r.vector3("heapParentPosition", d.heapParentPosition, kPosition);
    r.vector3("baseTriggerPosition", d.baseTriggerPosition, kPosition);
    r.vector3("baseTriggerSize", d.baseTriggerSize, kVolume);
    r.number("wallReturnDepth", d.wallReturnDepth, {0, 10});

    r.vector3("cameraPosition", d.cameraPosition, kPosition);
    r.vector3("cameraEuler", d.cameraEuler, {-360, 360});
    r.flag("IS_FEATURE_ENABLED", d.IS_FEATURE_ENABLED);
    r.flag("is_Smart_FOV", d.is_Smart_FOV);
    r.number("Higher_Aspect_Ratio", d.Higher_Aspect_Ratio, {1, 10});
    // Both field-of-view limits stay clear of 0 and 180 degrees, where a perspective projection
    // breaks down.
    r.number("Higher_Aspect_FOV", d.Higher_Aspect_FOV, {1, 179});
    r.number("Lower_Aspect_Ratio", d.Lower_Aspect_Ratio, {1, 10});
    r.number("Lower_Aspect_FOV", d.Lower_Aspect_FOV, {1, 179});
    r.flag("XFollow", d.XFollow);
    r.flag("YFollow", d.YFollow);
    r.flag("ZFollow", d.ZFollow);
    r.number("posSmoothFactor", d.posSmoothFactor, {0, 1000});
    // Comes after the reads because it is given no list of names of its own; read a new key above
    // this line.
    r.onlyKnownKeys();
    return doc.finish(std::move(d));
}

}  // namespace

te::DataResult<LevelData> LevelData::parse(std::string_view text, std::string_view fileName) {
    return read(te::DataDocument::parse(text, std::string(fileName)));
}

te::DataResult<LevelData> LevelData::load(const std::string& path) {
    return read(te::DataDocument::load(path));
}

}  // namespace tessera
