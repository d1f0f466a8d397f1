#pragma once
// The collections in the scene: the vehicle body models under the scooper (Vehicle_Manager), the
// collection window with its vehicle and theme tabs (Character_cls_New, Theme_cls_new), the garage
// carousel of 3D models (Characters_cls), the day/night colours, the cloud seam, and their buttons
// on the menu (with the badge) and in the settings window ("Restore progress").
#include <string>

#include "collection/CollectionData.h"
#include "engine/core/Ref.h"
#include "engine/data/LateFiles.h"

namespace te {
class Scene;
class GameObject;
class Button;
class Camera;
class Light;
}  // namespace te

namespace tessera {

class Vehicle_Manager;
class Character_cls_New;
class Theme_cls_new;
class Characters_cls;
class DayNight_Manager;
class iCloud_Manager;
class ThemeManager;
class TilePictures;
class VehicleMeshes;

struct UiScene;
struct UiSceneData;

/// What buildCollectionScene made, for the scene builder, the bot and the tests.
struct CollectionScene {
    te::Ref<Vehicle_Manager> vehicles;
    te::Ref<Character_cls_New> tiles;
    te::Ref<Theme_cls_new> themes;
    te::Ref<Characters_cls> carousel;
    te::Ref<DayNight_Manager> dayNight;
    te::Ref<iCloud_Manager> cloud;
    te::Ref<te::Button> collectionButton, garageButton, restoreButton, closeButton, vehiclesTab, themesTab;
    te::Ref<te::Button> garageSelect, garageVideo, garageClose;
    te::Ref<te::GameObject> window, garageWindow, badge, garage;
    te::Ref<te::Camera> garageCamera;
    te::Ref<TilePictures> pictures;  ///< the tile and menu pictures, decoded after the first frame
    te::Ref<VehicleMeshes> meshes;   ///< the body and carousel models, built after the first frame
};

struct CollectionSources {
    std::string assetsDir;  ///< holds the tile pictures in <pictures>/
    std::string cloudDir;   ///< --cloud-dir: the shared cloud folder; empty: the empty seam
    te::LateFiles late;     ///< which of the pictures come after the start
};

/// Builds everything above. `scooper` is the pushing body (its own box is hidden behind the
/// models), `theme` the level look, `camera` the game camera. Call after buildUiScene and before
/// the level rig (the collections wake before the level starts).
CollectionScene buildCollectionScene(te::Scene& scene, const CollectionData& data, const CollectionSources& src,
                                     const UiScene& ui, const UiSceneData& uiData, te::GameObject& scooper,
                                     ThemeManager& theme, te::Camera* camera);

/// The board's root and the light, built after the collections: the theme looks reach them.
void bindCollectionToLevel(const CollectionScene& c, te::GameObject& levelRoot, te::Light& light);

}  // namespace tessera
