#pragma once
// One entry of a collection window: a tile with its picture, its unlock rule and four mutually
// exclusive buttons (select, video, level, coins). Character tiles forward their buttons to
// Character_cls_New, theme tiles to Theme_cls_new, with the tile's Index.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class GameObject;
class Image;
class Text;
}  // namespace te

namespace tessera {

class ch_element : public te::Component {
public:
    enum class _STORETYPE : int32_t { CHARACTER = 0, THEMES = 1 };
    enum class UNLOCKTYPE : int32_t {
        COINS = 0,
        VIDEOS = 1,
        DISTANCE = 2,  ///< reach a level
        SOCIAL = 3,
        FREE = 4,
        RETENTION = 5,
        DELETED = 6,
    };
    /// Descriptive only.
    enum class CHARTYPE : int32_t { CAR = 0, HOVER = 1, HOVERCAR = 2, ROLLER = 3, PERSON = 4, THEME = 5 };

    _STORETYPE storeype = _STORETYPE::CHARACTER;
    int Index = 0;        ///< identity, parsed from the tile object's name
    int PlacedIndex = 0;  ///< position among its siblings when indexed
    bool Unlock_Status = false;
    UNLOCKTYPE unlock_Type = UNLOCKTYPE::VIDEOS;
    CHARTYPE char_type = CHARTYPE::CAR;
    int REQUIRED_VIDEO_AMOUNT = 0;
    float REQUIRED_COIN_AMOUNT = 0;
    float REQUIRED_DISTANCE_AMOUNT = 0;  ///< level number to reach
    int currentVideoAmount = 1000;       ///< stored and restored; not shown
    int watchedVideoAmount = 0;

    te::Ref<te::Image> ch_Image;
    te::Ref<te::GameObject> video_btn, select_btn, distance_btn, coin_btn;
    te::Ref<te::Text> lbl_require_video, lbl_require_coin, lbl_require_distance;
    /// The caption of an entry that only a gift unlocks (RETENTION): it says how it comes, and
    /// takes no presses, as nothing on the tile can earn it.
    te::Ref<te::GameObject> gift_tag;

    /// Parses the object's name into Index; logs "Error at <name>" and keeps Index otherwise.
    void GetIndex();
    /// Reads the saved counters (Read_Data).
    void CustomAwake();
    void Read_Data();
    void Write_Data();
    /// Undimmed picture (character tiles only).
    void MakeUnlock();
    /// Picture at half alpha (character tiles only).
    void MakeLock();
    /// Hides the four buttons and the gift caption.
    void HideAllButtons();

    void Select_Click();
    void Video_Click();
    void Coin_Click();
    void Distance_Click();

    /// The store keys of the counters: "req_v_"/"watched_v_" for characters, "t_…" for themes.
    std::string requiredKey() const;
    std::string watchedKey() const;
    /// A required amount in its shortest decimal form: 10 gives "10", 12.5 gives "12.5".
    static std::string shortestDecimal(float value);
};

}  // namespace tessera
