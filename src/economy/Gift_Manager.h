#pragma once
// Retention gifts: each falls due a number of hours after the first launch and unlocks one item of
// the collection. At launch the first due gift not yet taken is picked (and counts as taken from
// then on) and its number shown on the gift button; pressing the button unlocks the item and opens
// the collection on it. Every gift not yet taken gets a local notification at its due time.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/GiftCollection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace te {
class GameObject;
class Text;
}  // namespace te

namespace tessera {

class Velo_Events;

class Gift_Manager : public te::Component {
public:
    struct RETENTION_GIFT {
        int INDEX = 0;        ///< position + 1
        int giftItem = 0;     ///< the Index of the item the gift unlocks
        float days = 0;       ///< hours / 24
        float hours = 0;      ///< due this many hours after the first launch
        int takenStatus = 0;  ///< 1 = taken; saved as "takenstatus" + index
        int availableStatus = 0;
        std::string notificatonMessage;
    };

    static Gift_Manager* instance;
    static int currentGiftIndex;

    int64_t appInstallTime = 0;  ///< Unix ms; saved as "appInstallTime"
    int64_t lastGiftTime = 0;    ///< Unix ms; saved as "lastGiftTime"
    te::Ref<te::GameObject> gift_Button;
    te::Ref<Velo_Events> velo_GiftButton;
    te::Ref<te::Text> gift_Number;
    std::vector<RETENTION_GIFT> retention_gift;
    GiftCollection collection;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void GiftClick();
    void CheckForGift();
    void PrepareNotifcations();
    void ReadData();
    void WriteData();

    /// The text of gift `g`'s notification.
    static std::string NotificationText(const RETENTION_GIFT& g);
    /// The title of every gift's notification.
    static constexpr const char* NotificationTitle = "Gorvix";
    static std::string TakenKey(int index);

private:
    te::Routine GiftSequence();
    te::RoutineId m_sequence;
};

}  // namespace tessera
