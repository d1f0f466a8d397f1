#pragma once
// The game's screen layer, built in code on one canvas at the 540 x 960 reference size, from the
// bottom up: the full-screen touch detector, the menu view, the gameplay view with the HUD, the
// completion banner, the break, next-level, settings and tutorial windows (the leaderboard button and
// the cross-promotion rectangle over the menu), and the fade overlay
// above everything. The screen hub, sound, haptics, links and tutorial components are created
// here and bound to their widgets; the level run controller is bound by bindPlayerController.
#include "engine/core/Ref.h"
#include "ui/UiSceneData.h"

namespace te {
class Scene;
class GameObject;
class Text;
class Image;
class Button;
class Toggle;
class TouchDetector;
class NavigationView;
class NavigationButton;
}  // namespace te

namespace tessera {

class UI_Manager;
class AudioManager;
class CustomHaptic;
class UI_Links;
class Tutorial_Manager;
class Velo_Events;
class Velo_Button;
class PlayerController;
class velo_crosspromo;
class Toast;

/// What buildUiScene made, for the scene builder, the bot and the tests.
struct UiScene {
    te::Ref<te::GameObject> canvas;
    te::Ref<UI_Manager> manager;
    te::Ref<AudioManager> audio;
    te::Ref<CustomHaptic> haptic;
    te::Ref<UI_Links> links;
    te::Ref<Tutorial_Manager> tutorial;

    te::Ref<te::TouchDetector> touchDetector;
    te::Ref<te::NavigationView> menuView, gameplayView;
    te::Ref<te::NavigationButton> startGameTrigger, gameOverTrigger;

    te::Ref<te::Text> menuLevel, lbl_currentLevel, lbl_destLevel, clearedText, lbl_Level;
    te::Ref<te::Image> progress_level, fadeSpr;
    te::Ref<te::GameObject> progressBar, reloadParent, reloadBtn, skipBtn, breakTapAnimation, rateButton;
    te::Ref<te::Button> settingsButton, closeSettingsButton, nextButton, leaderboardButton;
    te::Ref<velo_crosspromo> menuCrossPromo, settingsCrossPromo;
    te::Ref<Velo_Button> nextGuard;

    te::Ref<Velo_Events> velo_TopButtons, velo_TopRightButtons, velo_TopButtonsGameplay, velo_BreakWindow,
        velo_NextLevel, velo_Settings, velo_Tutorial;
    te::Ref<te::Toggle> musicToggle, soundToggle, hapticToggle;
    te::Ref<te::GameObject> hapticOffLine;
    te::Ref<Toast> toast;  ///< short notices, above every window
};

/// Creates the whole screen layer in `scene` and binds it. Call before the level components
/// subscribe to the hub (they find it through UI_Manager::instance).
UiScene buildUiScene(te::Scene& scene, const UiSceneData& data);

/// Hands the level run controller its screen references; call while its object is still inactive.
void bindPlayerController(const UiScene& ui, PlayerController& pc);

}  // namespace tessera
