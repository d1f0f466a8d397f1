#pragma once
// The player's consent decision and the consent dialog's two toggles. Players inside the consent
// region (as the ad network reports) are asked through the dialog; everybody else counts as
// consenting. Until a decision exists, the ad layers load nothing.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class Toggle;
class Button;
class GameObject;
}  // namespace te

namespace tessera {

class Custom_GDPR : public te::Component {
public:
    static Custom_GDPR* instance;
    /// 0 rejected, 1 accepted, 2 not yet asked.
    static int GDPR_FLAG;
    /// True once the ad network reported that consent rules apply to this player.
    static bool isEuropeRegion;

    bool isAnalytics_Flag = true;
    bool isAdvertisment_Flag = true;

    // Scene data: the dialog's parts (any may be absent).
    te::Ref<te::Toggle> analyticsToggle;
    te::Ref<te::Toggle> advertismentToggle;
    te::Ref<te::Button> privacyButton;  ///< its click opens the dialog (bound by the scene)
    te::Ref<te::GameObject> acceptBtn;
    te::Ref<te::GameObject> rejectBtn;

    /// Called once the ad network is initialised, with its answer whether consent rules apply.
    void CheckForDialog(std::optional<bool> isEurope = std::nullopt);
    void GDPR_Accept();
    void GDPR_Reject();
    void AnaltyicsChange();
    void AdvertismentChange();
    /// Shows accept when both toggles are on, reject otherwise.
    void CheckGDRP();
    void Set_UI_Items();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void save();
};

}  // namespace tessera
