#pragma once
// The timed booster: for a rewarded video the scooper grows for a number of minutes. The remaining
// time counts down on screen, is saved with the time of saving (at pause and quit, and every second
// while a booster runs, so that a killed app loses at most a second of it), and keeps running in real
// time while the app is away. At start-up the offer may open by itself as the last step of the
// start-up popup queue.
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

class Booster_Manager : public te::Component {
public:
    struct BOOSTER {
        bool isTicking = false;
        float DURATION = 300;          ///< seconds of one activation
        float remainingDuration = -1;  ///< seconds left; -1 when nothing is stored
        te::Ref<te::Text> timer_LBL, timer_LBL_2;
        te::Ref<te::GameObject> shineSystem, shineSystem_2;
        te::Ref<te::Text> popupMessage;
        /// [1] opens the offer, [2] and [4] shown while running, [3] pressed after activation.
        std::vector<te::Ref<te::GameObject>> otherObjects;
        long long shownSeconds = -1;  ///< the whole seconds the timer labels show; -1 for none
    };

    static Booster_Manager* instance;
    /// The offer still waits its turn in the start-up popup queue.
    static bool isInQueue;

    std::vector<BOOSTER> boosters;
    double timeDifference = 0;
    int rewardBooster_Index = 0;
    /// Real-clock seconds between the saves of a running booster.
    float saveInterval = 1.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void Booster_Click(int index);
    void CustomStart();
    void CheckBooster();
    void ApplyBooster(int index);
    void ActivateBooster(int index);
    void Booster_Finished(int index);
    void Calculate_BoosterValue();
    void ResetText(int index);
    void ReadData();
    void WriteData();
    void Save_Current_Time();
    double Get_Second_Difference_Booster();
    void OnAppEnter();
    void OnAppExit();
    void Sucessfull_video();

    /// "04:59" below an hour, "01:02:03" from an hour on (whole seconds, truncated).
    static std::string FormatRemaining(float seconds);
    /// The key of booster `index`'s remaining time.
    static std::string RemainingKey(int index);

private:
    static void setAlpha(te::Text* label, float alpha);
    static te::GameObject* other(const BOOSTER& b, size_t i);
    float m_sinceSave = 0;
    te::RoutineId m_videoWait;
};

}  // namespace tessera
