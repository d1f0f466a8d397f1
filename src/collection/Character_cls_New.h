#pragma once
// The character (vehicle) tile window: which entries are unlocked and selected, the video
// counters, the unlocks by level progress, the badge that announces a new unlock, and the buttons
// of every tile. Its flags, selection, counters and badge flag live in the VehicleRecord it shares
// with the carousel (Characters_cls).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace te {
class GameObject;
}

namespace tessera {

class Velo_Events;
class ch_element;

class Character_cls_New : public te::Component {
public:
    static Character_cls_New* instance;
    /// Selected entry (shared with the carousel).
    static int& ScurrentSelected;
    /// 1 when a character was unlocked by level progress and not yet seen.
    static int& c_notificationStatus;
    static int character_Count;

    te::Ref<Velo_Events> new_character_Velo;
    te::Ref<te::GameObject> characterScrollView;
    te::Ref<te::GameObject> velo_characterParent, velo_themeParent;
    std::vector<te::Ref<te::GameObject>> notifationSprites;
    te::Ref<te::GameObject> notifationSprite;
    te::Ref<te::GameObject> UnlockNotification, lock_Notification;
    std::vector<te::Ref<ch_element>> ch_Elements;  ///< sorted by Index
    std::vector<int>& ScS;                          ///< unlocked flag per entry (shared)
    int DEFAULT_CHAR_INDEX = 47;
    float& lastUnlockedDistance;
    te::Ref<ch_element> current_Ch_Item;

    Character_cls_New();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// The badge flag cleared by an opened window must outlive the run: stored at pause and quit.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void CheckForUnlock();
    void RefreshNofication();
    void Character_Window_Click(bool isGift);
    void Close_Click();
    void Select_Click(int index);
    void Video_Click(int index);
    void Coin_Click(int index);
    void Distance_Click(int index);
    void ApplyCharacter();
    void UnlockCharacter(int ch_Index);
    void Sucessfull_video();
    void RefreshCharacters_UI();
    void Read_Achievement_Data();
    void Write_Achievement_Data();
    void TestUnlockAll();
    void on_XML_Update();

    /// The entry at sorted position i, or null.
    ch_element* entry(int i) const;

private:
    void RefreshCharacter_Index();

    int earnCharIndex = -1;
    te::RoutineId m_videoWait;
};

}  // namespace tessera
