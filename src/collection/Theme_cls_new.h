#pragma once
// The theme tab of the collection window: which themes are unlocked and selected, their video
// counters and buttons. Choosing the first theme makes it day, the second night.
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

class Theme_cls_new : public te::Component {
public:
    static Theme_cls_new* instance;
    static int ScurrentThemeSelected;
    /// 1 when a theme was unlocked by progress and not yet seen.
    static int t_notificationStatus;
    static int character_Count;

    te::Ref<Velo_Events> new_character_Velo;
    te::Ref<te::GameObject> characterScrollView;
    std::vector<te::Ref<ch_element>> ch_Elements;  ///< hierarchy order, inactive tiles included
    std::vector<int> StS;                           ///< 1 = unlocked
    int DEFAULT_CHAR_INDEX = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Select_Click(int index);
    void Video_Click(int index);
    void Coin_Click(int index);
    void Distance_Click(int index);
    void Write_Achievement_Data();
    void ApplyCharacter();
    void UnlockCharacter(int ch_Index);
    void Sucessfull_video();
    void RefreshCharacters_UI();
    void CheckForUnlock();

    ch_element* entry(int i) const;

private:
    int earnCharIndex = -1;
    te::RoutineId m_videoWait;
};

}  // namespace tessera
