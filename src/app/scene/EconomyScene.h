#pragma once
// The economy's windows and their components: the start-up popup queue, the offline-earnings
// window, the booster offer with its menu button and gameplay badge, the level reward window with
// its side windows, the coin flight and its counter, the continue offer and the gift button. Built
// under the screen layer's canvas, below its fade overlay.
#include <string>

#include "engine/core/Ref.h"

namespace te {
class Scene;
class Camera;
class GameObject;
}  // namespace te

namespace tessera {

class Booster_Manager;
class Offline_Manager;
class Coin_Earn_Manager;
class Coin_Beizer;
class Continue_Manager;
class Gift_Manager;
class Initial_Popup_Manager;
struct EconomyData;

struct UiScene;
struct UiSceneData;

/// What buildEconomyScene made, for the scene builder, the bot and the tests.
struct EconomyScene {
    te::Ref<Initial_Popup_Manager> popups;
    te::Ref<Booster_Manager> booster;
    te::Ref<Offline_Manager> offline;
    te::Ref<Coin_Earn_Manager> reward;
    te::Ref<Coin_Beizer> flight;
    te::Ref<Continue_Manager> continueOffer;
    te::Ref<Gift_Manager> gifts;
    te::Ref<te::GameObject> coinCounter;
};

/// Builds the economy from economy.json's record over `ui`. Returns false with `error` when the
/// screen layer lacks the views the windows go in.
bool buildEconomyScene(te::Scene& scene, const EconomyData& data, const UiScene& ui, const UiSceneData& look,
                       te::Camera* worldCamera, EconomyScene& out, std::string& error);

}  // namespace tessera
