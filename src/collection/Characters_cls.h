#pragma once
// The vehicle carousel: a row of 3D models in which the centred one is enlarged, turns and is
// offered for selection or unlocking. Its unlock rules come from the settings file's `characters`
// entries; the retention gifts grant their vehicles through it. Its flags, selection and counters
// live in the VehicleRecord it shares with the tile window (Character_cls_New).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace te {
class GameObject;
class Text;
}  // namespace te

namespace tessera {

class Velo_Events;
class Character_Item;

class Characters_cls : public te::Component {
public:
    bool IS_FEATURE_ENABLED = true;
    static Characters_cls* instance;
    static int& ScurrentSelected;  ///< the chosen vehicle (shared with the tile window)
    static int currentSelected;    ///< the vehicle in the centre
    static int character_Count;
    static int totalUnlockedCar;  ///< owned at the start of the run plus unlocked since

    std::vector<te::Ref<Character_Item>> ch_Items;
    std::vector<int>& ScS;
    int DEFAULT_CHAR_INDEX = 47;
    te::Ref<Velo_Events> character_Velo;
    te::Ref<te::GameObject> req_Video_Btn, req_Coin_Btn, select_Btn;
    te::Ref<te::Text> req_Video_lbl, req_Coin_lbl;
    /// A level-gated vehicle's requirement ("6 LEVELS"): a caption, not a button, as nothing here
    /// can unlock it.
    te::Ref<te::GameObject> req_Level_Tag;
    te::Ref<te::Text> req_Level_lbl;
    /// The select button's caption: inUseText on the vehicle in use, selectText on the others (both
    /// English, shown in the device language).
    te::Ref<te::Text> select_lbl;
    std::string selectText = "SELECT", inUseText = "IN USE";
    te::Ref<Character_Item> current_Ch_Item;
    /// The chosen vehicle when the window was last asked to open: the carousel centres on it when the
    /// window shows, which on its first show is at the end of the frame, after a retention gift
    /// has made its vehicle the choice for the opening and given the player's own back.
    int openOn = -1;

    Characters_cls();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UnlockCharacter(int ch_Index);
    void Character_Window_Click(bool isGift);
    void UpdatePlacedIndex() {}
    void Select_Click();
    void Close_Click();
    void VideoEarn_Click();
    void Coin_Click() {}
    void Update_GUI();
    void Load_iCloud_Progress();
    void UnlockDirect(int ch_Index);
    bool isUnlockAvailable() const;
    int FindRandomCharacter() const;
    void Scroll_Update() {}
    void RefreshLock();
    void DealyUnlock() {}
    void Refresh_Character_Stats();
    void Write_Achievement_Data();
    void Sucessfull_video();
    void on_XML_Update();

    Character_Item* item(int i) const;

private:
    int earnCharIndex = -1;
    bool isCloudWrite = true;
    te::RoutineId m_videoWait;
};

}  // namespace tessera
