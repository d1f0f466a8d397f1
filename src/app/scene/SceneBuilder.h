#pragma once
// Builds the game's one scene from the shipped scene data: the settings components, the theme, the
// board, the scooper and joystick, the level run controller, the screen layer, sound and haptics,
// and the services, in the order the game expects them to wake up.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"

namespace te {
class Scene;
class GameObject;
class Button;
}  // namespace te

namespace tessera {

class Level_Creator;
class PlayerController;
class WiperController;

struct PlayData;
struct CollectionScene;

/// What the builder made that the run loop, the bot and the tests reach for.
struct GameScene {
    te::Ref<Level_Creator> level;
    te::Ref<PlayerController> player;
    te::Ref<WiperController> scooper;
    te::Ref<te::GameObject> camera;
    te::Ref<te::Button> leaderboardButton;
    std::shared_ptr<CollectionScene> collection;  ///< the collection windows, the body models
};

/// Where the scene data comes from.
struct SceneSources {
    std::string assetsDir;   ///< holds data/*.json, levels/, sounds/
    std::string dataDir;     ///< the persistent data folder (stored settings, cached settings file, stores)
    std::string catalogDir;  ///< optional: PNG files that replace the shipped catalogue
    bool headless = false;
    std::string settingsServer;          ///< --settings-server: download the settings file from here
    std::optional<int> settingsVersion;  ///< --settings-version
    std::string remoteConfig;            ///< --remote-config: fetch remote tuning values from here
    std::string analyticsUrl;            ///< --analytics-url: upload the analytics events here
    bool autoCloseAds = false;           ///< ad placeholders close themselves (the bot cannot wait)
    std::string cloudDir;                ///< --cloud-dir: collection progress shared through this folder
};

/// Builds the scene. On a bad or missing data file returns false with `error` naming the file, the
/// key and what is wrong; the scene may then hold a part of the objects and must be discarded.
bool buildGameScene(te::Scene& scene, const SceneSources& sources, GameScene& out, std::string& error);

}  // namespace tessera
