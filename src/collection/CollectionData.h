#pragma once
// The scene data of the collections (assets/data/collection.json): the vehicle tiles with their body
// model and unlock rule, the theme tiles with their swatch colours, the window layout, the day and
// night colour sets and the switches of the two vehicle front-ends. Read through the engine's
// data reader: a bad value names the file, the key and what is expected.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collection/DayNight_Manager.h"
#include "collection/ch_element.h"
#include "engine/data/DataResult.h"
#include "engine/math/Color.h"
#include "settings/UNLOCKTYPE.h"

namespace tessera {

struct CollectionData {
    struct Tile {
        std::string model;  ///< body model key (vehicles) or the caption (themes)
        ch_element::UNLOCKTYPE unlock = ch_element::UNLOCKTYPE::FREE;
        ch_element::CHARTYPE char_type = ch_element::CHARTYPE::CAR;
        int videos = 0;     ///< REQUIRED_VIDEO_AMOUNT
        float coins = 0;    ///< REQUIRED_COIN_AMOUNT
        float level = 0;    ///< REQUIRED_DISTANCE_AMOUNT
        te::Color top = te::Color::white(), bottom = te::Color::white();  ///< theme swatch
        /// A theme's look in play and on the screens; its sky defaults to the swatch.
        std::optional<DayNight_Manager::COLORSET> look;
    };

    std::vector<Tile> vehicles;
    std::vector<Tile> themes;
    int DEFAULT_CHAR_INDEX = 47;
    int DEFAULT_THEME_INDEX = 0;
    bool IS_FEATURE_ENABLED = true;  ///< the carousel
    float xOffSet = 126, yOffset = -262;
    std::string pictures = "collection";  ///< folder of the tile pictures, inside the assets
    DayNight_Manager::COLORSET day, night;
    struct Texts {
        std::string title = "COLLECTION", vehicles = "VEHICLES", themes = "THEMES", select = "SELECT",
                    selected = "IN USE", garage = "GARAGE", restore = "Restore progress", gift = "GIFT";
    } texts;

    /// Reads and checks the file: entries 0 … N−1, the default selections within them.
    static te::DataResult<CollectionData> Load(const std::string& path);
    static te::DataResult<CollectionData> Parse(std::string_view text, const std::string& file);

    /// The carousel's unlock type of a tile rule, by member name: the carousel has no level gate,
    /// so a level-gated tile is SOCIAL there (shown, locked, no button; it unlocks by the level).
    static tessera::UNLOCKTYPE CarouselType(ch_element::UNLOCKTYPE t);

    /// "vehicle_<i>.png": the name of tile i's picture.
    static std::string PictureName(int index);
};

}  // namespace tessera
