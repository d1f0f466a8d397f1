#pragma once
// The continue offer: a window with a draining countdown bar in which the player may continue for a
// rewarded video, free the very first time. It only shows and hides its window and records the
// outcome in isCancelPressed; what a continue restores is up to the flow that opened it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace te {
class Image;
}

namespace tessera {

class Velo_Events;

class Continue_Manager : public te::Component {
public:
    struct ContinueSetup {
        te::Ref<Velo_Events> window;
        te::Ref<te::Image> slider, slider_energy;
    };

    static Continue_Manager* instance;
    static bool isCancelPressed;
    static bool isFreeRevive;
    static int TotalContinueCounter;  ///< free continues taken; saved as "TotalContinueCounter"

    bool IS_FEATURE_AVAILABLE = false;
    ContinueSetup continueSetup;
    float sliderAmount = 1;
    te::Tween sliderDT;
    bool isContinuePressed = false;

    void Awake() override;
    void OnDestroy() override;

    void CheckFreeRevive();
    bool isContinueAvailable(bool requriedBool) const;
    void ShowContinue();
    void ContinueButton_Click();
    void Cancel_Click();
    void ReadData();
    void WriteData();
    void Sucessfull_video();
    void InComplete_video();

private:
    void setBars(float fill);
};

}  // namespace tessera
