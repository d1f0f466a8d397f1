/*
 * Reads the collection's data document into a CollectionData: the vehicle and theme tiles, the
 * default selections, tile offsets, day and night colours, and captions. Load and Parse differ
 * only in where the text comes from; both hand the document to read, which goes through it section
 * by section with a range or rule for most values. Reading carries on after a failed check, and
 * the result is settled by doc.finish at the end. CarouselType and PictureName turn a tile's data
 * into what the carousel and the picture files use.
 */
#include "collection/CollectionData.h"

#include <algorithm>

#include "engine/data/DataDocument.h"
#include "engine/data/DataList.h"
#include "engine/data/DataSection.h"
#include "settings/UNLOCKTYPE.h"

namespace tessera {

namespace {

using U = ch_element::UNLOCKTYPE;
using T = ch_element::CHARTYPE;

// Serves the day and night sets as well as a theme's look. It writes into the set it is given, so
// a caller can fill in values beforehand.
void readColors(te::DataSection s, DayNight_Manager::COLORSET& c) {
    s.colour("backgroundTop", c.backgroundTop);
    s.colour("backgroundMiddle", c.backgroundMiddle);
    s.colour("cellColor", c.cellColor);
    s.number("cubeBrightness", c.cubeBrightness, {-1, 1});
    s.colour("panelColor", c.panelColor);
    s.vector3("light", c.lightDirection, {-1, 1});
    s.onlyKnownKeys();
}

// Vehicles and themes share one tile layout. The theme switch decides whether t.model is read from
// "name" or "model", and whether the colours and the look are read at all.
void readTile(te::DataSection s, CollectionData::Tile& t, bool theme) {
    s.text(theme ? "name" : "model", t.model, te::TextRule::NotEmpty);
    s.member<U>("unlock", t.unlock,
                {{"COINS", U::COINS}, {"VIDEOS", U::VIDEOS}, {"DISTANCE", U::DISTANCE}, {"SOCIAL", U::SOCIAL},
                 {"FREE", U::FREE}, {"RETENTION", U::RETENTION}, {"DELETED", U::DELETED}});
    s.member<T>("char_type", t.char_type,
                {{"CAR", T::CAR}, {"HOVER", T::HOVER}, {"HOVERCAR", T::HOVERCAR}, {"ROLLER", T::ROLLER},
                 {"PERSON", T::PERSON}, {"THEME", T::THEME}});
    // Zero is accepted here because entries of other unlock types need no videos; the check
    // further down raises the minimum to 1 for VIDEOS, and likewise for the level of a DISTANCE
    // entry.
    s.integer("videos", t.videos, {0, 100});
    s.number("coins", t.coins, {0, 1e9});
    s.number("level", t.level, {0, 100000});
    if (theme) {
        s.colour("top", t.top);
        s.colour("bottom", t.bottom);
        if (te::DataSection l = s.section("look"); l.present()) {
            DayNight_Manager::COLORSET c;
            // The tile's own top and bottom colours go in before the look is read, so they must
            // already have been read above, and colours given in the look come after them.
            c.backgroundTop = t.top;
            c.backgroundMiddle = t.bottom;
            readColors(l, c);
            t.look = c;
        }
    }
    // A rule that cannot be met would leave its tile locked for ever.
    if (t.unlock == U::VIDEOS && t.videos < 1) s.fail("videos", "at least 1 for a VIDEOS entry");
    if (t.unlock == U::DISTANCE && t.level < 1) s.fail("level", "at least 1 for a DISTANCE entry");
    // Takes no list of keys, so it has to come after all the reads of the section.
    s.onlyKnownKeys();
}

// Sizes the output before filling it, so out[i] always belongs to list entry i; tile indices are
// therefore positions in the document.
void readTiles(te::DataSection& root, const char* key, std::vector<CollectionData::Tile>& out, bool theme) {
    te::DataList list = root.list(key, {1, 1000});
    out.assign(list.size(), {});
    for (size_t i = 0; i < list.size(); ++i) readTile(list.section(i), out[i], theme);
}

te::DataResult<CollectionData> read(te::DataDocument doc) {
    CollectionData d;
    te::DataSection root = doc.root();
    readTiles(root, "vehicles", d.vehicles, false);
    readTiles(root, "themes", d.themes, true);
    // The lists are read first because their sizes bound the default indices below.
    const int nv = static_cast<int>(d.vehicles.size()), nt = static_cast<int>(d.themes.size());
    if (te::DataSection s = root.section("Character_cls_New"); s.present()) {
        // With 48 vehicles the index may be 0 to 47. The max keeps the range valid for an empty
        // list, giving 0 to 0 instead of 0 to -1.
        s.integer("DEFAULT_CHAR_INDEX", d.DEFAULT_CHAR_INDEX, {0, std::max(0, nv - 1)});
        s.onlyKnownKeys();
    }
    if (te::DataSection s = root.section("Characters_cls"); s.present()) {
        s.flag("IS_FEATURE_ENABLED", d.IS_FEATURE_ENABLED);
        s.onlyKnownKeys();
    }
    if (te::DataSection s = root.section("Theme_cls_new"); s.present()) {
        s.integer("DEFAULT_CHAR_INDEX", d.DEFAULT_THEME_INDEX, {0, std::max(0, nt - 1)});
        s.onlyKnownKeys();
    }
    if (te::DataSection s = root.section("ch_parent_arrange"); s.present()) {
        s.number("xOffSet", d.xOffSet, {-1000, 1000});
        s.number("yOffset", d.yOffset, {-1000, 1000});
        s.onlyKnownKeys();
    }
    if (te::DataSection s = root.section("DayNight_Manager"); s.present()) {
        readColors(s.section("day"), d.day);
        readColors(s.section("night"), d.night);
        s.onlyKnownKeys();
    }
    if (te::DataSection s = root.section("texts"); s.present()) {
        auto& t = d.texts;
        // Pairs each key with the member it fills, so all captions go through the same non-empty
        // rule; a new caption needs a row here.
        for (auto [key, into] : {std::pair{"title", &t.title},
                                 {"vehicles", &t.vehicles},
                                 {"themes", &t.themes},
                                 {"select", &t.select},
                                 {"selected", &t.selected},
                                 {"garage", &t.garage},
                                 {"restore", &t.restore},
                                 {"gift", &t.gift}})
            s.text(key, *into, te::TextRule::NotEmpty);
        s.onlyKnownKeys();
    }
    root.text("pictures", d.pictures, te::TextRule::NotEmpty);
    // The range above applies only when the section is present. This also covers the value d
    // starts with when it is absent: with 30 vehicles, 29 passes and 30 fails. An empty list is
    // skipped, as the list's own minimum of 1 deals with it.
    if (d.DEFAULT_CHAR_INDEX >= nv && nv > 0) root.fail("Character_cls_New", "a DEFAULT_CHAR_INDEX below the number of vehicles");
    root.onlyKnownKeys();
    return doc.finish(std::move(d));
}

}  // namespace

te::DataResult<CollectionData> CollectionData::Load(const std::string& path) {
    return read(te::DataDocument::load(path));
}

te::DataResult<CollectionData> CollectionData::Parse(std::string_view text, const std::string& file) {
    return read(te::DataDocument::parse(text, file));
}

// Translates the tile's unlock type into the carousel's own enum. DISTANCE becomes SOCIAL, for
// which the carousel's Update_GUI shows no button, so a level-gated vehicle cannot be unlocked by
// a click there.
UNLOCKTYPE CollectionData::CarouselType(ch_element::UNLOCKTYPE t) {
    switch (t) {
        case U::COINS: return UNLOCKTYPE::COINS;
        case U::VIDEOS: return UNLOCKTYPE::VIDEOS;
        case U::DISTANCE: return UNLOCKTYPE::SOCIAL;
        case U::SOCIAL: return UNLOCKTYPE::SOCIAL;
        case U::FREE: return UNLOCKTYPE::FREE;
        case U::RETENTION: return UNLOCKTYPE::RETENTION;
        case U::DELETED: return UNLOCKTYPE::DELETED;
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new type is not handled.
    return UNLOCKTYPE::SOCIAL;
}

// The number is not padded: index 7 gives vehicle_7.png.
std::string CollectionData::PictureName(int index) {
    return "vehicle_" + std::to_string(index) + ".png";
}

}  // namespace tessera
