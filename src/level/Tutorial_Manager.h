#pragma once
// The tutorial window shown to first-time players: an instruction line over a dimmed background and
// four optional swipe arrows. Finishing it is saved ("isTutorialDone" in the plain stored settings).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "level/SwipeControl.h"

namespace te {
class GameObject;
class Text;
}  // namespace te

namespace tessera {

class Velo_Events;

class Tutorial_Manager : public te::Component {
public:
    static Tutorial_Manager* instance;

    /// The text and finish operations act only while this is true.
    bool IS_FEATURE_ENABLED = true;
    te::Ref<Velo_Events> velo_Tutorial;  ///< the tutorial window
    te::Ref<te::Text> LBL_instruction;
    bool isTutorialDone = false;
    /// Fades the window's background in (forwards) and out (backwards); built paused, not auto-killed.
    te::Tween dt_Bg_Alpha;
    te::Ref<te::GameObject> leftSwipe, rightSwipe, upSwipe, downSwipe;
    /// The two instructions (scene data: the screens give them in the device language).
    std::string speedUpText = "HOLD TO SPEED UP";
    std::string spinText = "HOLD TO FLIP";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void make_Speed_up_Text();
    void make_Spin_Text();
    void hide_speedup_text();
    void hide_spin_text();
    /// Ends the tutorial for good and saves that.
    void finish_Tutorial();
    /// Shows only the arrow of `dir` (none for NONE).
    void EnableSwipe(SwipeControl::_SWIPE_DIRECTOIN dir);
    void ResetSwipeObject();

private:
    void setInstruction(const std::string& text);
};

}  // namespace tessera
