#pragma once
// The end-of-level reward window: an earned amount counted up, an offer to double it (free the
// first time, afterwards for a rewarded video) and the booster bonus while the booster runs. Also
// shows and hides two small side windows. The amounts are shown only; no balance is kept.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace te {
class GameObject;
class Text;
class Transform;
}  // namespace te

namespace tessera {

class Velo_Events;

class Coin_Earn_Manager : public te::Component {
public:
    static Coin_Earn_Manager* instance;
    static bool wasActive;
    static int TotalEarnCounter;  ///< free doublings taken; saved as "TotalEarnCounter"
    static bool isFreeDoubleEarn;

    bool IS_FEATURE_ENABLED = true;
    te::Ref<Velo_Events> window, velo_pivot_Window, velo_Placement_Window;
    te::Ref<te::Text> lbl_placement_Text, lbl_amount, lbl_double_amount;
    te::Ref<te::GameObject> double_Video_Icon;
    std::vector<te::Ref<te::Text>> lbl_ranks;
    te::Ref<te::GameObject> sprPivot;
    te::Ref<te::GameObject> levelSucessfull, levelFailed, levelGameover, emptyFuel, crashLanding, bonusText;
    te::Ref<te::Text> continueStatus_Sucess, continueStatus_Failed, continueStatus_NoThanks, lbl_bezier_coin_Amount;
    float amount = 10;
    float displayAmount = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowWindow();
    void COINEARN_Double_Collect_Click();
    void COINEARN_collect_Click() {}
    void GiveDoubleAmount() {}
    void ShowPlacementWindow();
    void HidePlacementWindow();
    void ShowPivottWindow();
    void HidePivottWindow();
    void RefreshPosition();
    void ReadData();
    void WriteData();

private:
    void refreshLabels();
    te::Tween m_countUp;
    te::RoutineId m_videoWait;
};

}  // namespace tessera
