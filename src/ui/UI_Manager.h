#pragma once
// The hub of the screen layer: the HUD widgets gameplay writes, the fade overlay, the screen switch
// triggers and the full-screen touch detector that tells the game when the player presses.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace te {
class Text;
class Image;
class Button;
class NavigationButton;
class GameObject;
}  // namespace te

namespace tessera {

class UI_Manager : public te::Component {
public:
    struct MAINMENU {
        te::Ref<te::Text> lbl_currentLevel;
        te::Ref<te::Text> lbl_destLevel;
        te::Ref<te::Image> progress_level;
    };
    struct FADE {
        te::Ref<te::Image> fadeSpr;  ///< full-screen, above everything, transparent when idle
    };
    struct CAMERA {
        te::Ref<te::GameObject> uicam;
    };
    struct EFFECTS {
        te::Ref<te::GameObject> gift_Par;  ///< played when a vehicle is unlocked
    };

    static UI_Manager* instance;
    static bool isTouchDetectPressed;
    static te::Event<bool> onTouchDetectPressed;
    static te::Event<> onTouchDetectClicked;

    MAINMENU mainMenu;
    FADE _fade;
    CAMERA cameras;
    EFFECTS effects;
    te::Ref<te::NavigationButton> startGameTrigger;
    te::Ref<te::NavigationButton> gameOverTrigger;
    te::Ref<te::Button> touch_Detector;

    void Awake() override;
    void OnDestroy() override;

    void OnTouchDetect(bool State);
    void TouchDetectClicked();
    /// Overlay from transparent to the colour, linear.
    void DoFadeForward(const te::Color& color, float duration);
    /// Overlay from the colour to transparent, linear.
    void DoFadeBackward(const te::Color& color, float duration);
    /// In, then out again after 0.25 s over the same duration.
    void DoFade(const te::Color& color, float duration);
    /// Overlay at `alpha`, fading to transparent.
    void DoFlash(const te::Color& color, float duration, float alpha);
    void DoFlash(const te::Color& color, float duration, float alpha, float initialDealy);

    /// Binds the touch detector's press, release and click to OnTouchDetect and TouchDetectClicked.
    void bindTouchDetector(te::Button& detector);

private:
    void setOverlay(const te::Color& color, float alpha);
    te::Image* overlay() const;
};

}  // namespace tessera
