#pragma once
// Offline earnings: at launch, how long the app was away and the coins earned meanwhile, counted up
// in a window with an offer to double them for a rewarded video. The first step of the start-up
// popup queue. The amount is shown only; no balance is kept.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace te {
class Text;
}

namespace tessera {

class Velo_Events;

class Offline_Manager : public te::Component {
public:
    static Offline_Manager* instance;
    /// Offline earnings still wait their turn in the start-up popup queue.
    static bool isInQueue;

    bool IS_FEATURE_ENABLED = true;
    te::Ref<Velo_Events> window, buttons_window;
    te::Ref<te::Text> lbl_amount, lbl_double_amount;
    float amount = 10;
    float timeDifference = 0;
    float displayAmount = 0;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void CustomStart();
    void OnAppEnter();
    void Calculate_Offline_Value();
    double Get_Second_Difference();
    void Save_Current_Time();
    void Show_Offline_Bonus_Window();
    void Hide_Window();
    void OFFLINEBONUS_Double_Collect_Click();
    void OFFLINEBONUS_collect_Click() {}
    void GiveDoubleAmount() {}
    void OnAppExit();

private:
    void refreshAmount();
    te::Tween m_countUp;
    te::RoutineId m_videoWait;
};

}  // namespace tessera
