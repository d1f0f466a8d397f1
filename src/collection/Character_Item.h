#pragma once
// One model of the vehicle carousel: scaled by its distance from the centre, turning and offered
// while it is the centred one.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "settings/UNLOCKTYPE.h"

namespace te {
class GameObject;
}

namespace tessera {

class PreviewRotator;
class Character_Item_Locked;

class Character_Item : public te::Component {
public:
    using UNLOCKTYPE = tessera::UNLOCKTYPE;
    /// Descriptive only.
    enum class CHARTYPE : int32_t { CAR = 0, HOVER = 1, HOVERCAR = 2, ROLLER = 3, PERSON = 4 };

    /// Last index announced to the carousel.
    static int lastselectedIndex;

    int Index = 0;
    int PlacedIndex = 0;
    bool Unlock_Status = false;
    UNLOCKTYPE unlock_Type = UNLOCKTYPE::COINS;
    CHARTYPE char_type = CHARTYPE::CAR;
    int REQUIRED_VIDEO_AMOUNT = 0;
    float REQUIRED_COIN_AMOUNT = 0;
    /// The level to reach, from the vehicle's tile rule (0: none). The carousel's own rules have no
    /// level gate, so it only shows this requirement; the tile window does the unlock.
    float REQUIRED_DISTANCE_AMOUNT = 0;
    int currentVideoAmount = 1000;
    int watchedVideoAmount = 0;
    te::Ref<te::GameObject> zoomTransform;  ///< the visual scaled by its distance from the centre

    void Awake() override;
    void Update() override;

    /// Parses the object's name into Index ("Error at <name>" otherwise) and gives the lock look
    /// the model's renderers.
    void GetIndex();
    /// Counters from the shared record ("req_v_"/"watched_v_").
    void Read_Data();
    void Write_Data();
    /// The lock look, if the model has one.
    void SetLockLook(bool locked);

    bool isMiddle() const { return m_isMiddle; }
    float targetScale() const { return m_targetScale; }

private:
    te::Ref<PreviewRotator> preRotObj;
    te::Ref<Character_Item_Locked> itemLck;
    bool m_isMiddle = false;
    float LEVEL_LOAD_TIME = 0;
    te::Vector3 vec_TargetScale{1, 1, 1};
    float m_targetScale = 1;
};

}  // namespace tessera
