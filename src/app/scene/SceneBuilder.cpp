#include "app/scene/SceneBuilder.h"

#include <filesystem>
#include <memory>

#include "app/scene/CollectionScene.h"
#include "app/scene/VehicleModels.h"
#include "collection/DayNight_Manager.h"
#include "app/scene/Localization.h"
#include "app/scene/SettingsOverrides.h"
#include "app/scene/BackButtons.h"
#include "app/scene/ConsentDialog.h"
#include "app/scene/EconomyScene.h"
#include "app/scene/ScreenExtras.h"
#include "app/scene/UiScene.h"
#include "collection/ThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/PrefsCommitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchDetector.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/LevelRig.h"
#include "level/Level_Creator.h"
#include "level/NewJoyStick.h"
#include "level/PlayData.h"
#include "level/PlayerController.h"
#include "level/Tutorial_Manager.h"
#include "level/WiperController.h"
#include "level/camFollow.h"
#include "level/movingCube.h"
#include "services/Custom_AdMediation.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_Analytics.h"
#include "services/Custom_Attribution.h"
#include "services/Custom_GDPR.h"
#include "services/Custom_LeaderBoard.h"
#include "services/Custom_PushNotification.h"
#include "services/Custom_SocialSDK.h"
#include "services/Custom_Vexo_CrossPromo.h"
#include "services/Custom_Vexo_Events.h"
#include "services/ServicesData.h"
#include "engine/platform/local/RemoteConfig.h"
#include "settings/Custom_AB_Test.h"
#include "settings/Custom_RemoteConfig.h"
#include "settings/GameData.h"
#include "settings/Game_Manager.h"
#include "settings/SettingsData.h"
#include "settings/QualityData.h"
#include "settings/RemoteTuningData.h"
#include "settings/Stats.h"
#include "settings/XML_CONSTANTS.h"
#include "ui/AudioManager.h"
#include "ui/CustomHaptic.h"
#include "ui/UI_Links.h"
#include "ui/UI_Manager.h"
#include "ui/UiSceneData.h"
#include "ui/iOSHapticController.h"

namespace tessera {

namespace {

namespace fs = std::filesystem;

// Settings first: the tamper-checked store's keys are installed before anyone reads saved progress.
bool buildSettings(te::Scene& scene, const SceneSources& src, std::string& error) {
    auto load = SettingsData::load((fs::path(src.assetsDir) / "data" / "settings.json").string());
    if (!load) {
        error = load.error.message();
        return false;
    }
    if (std::string bad = applySettingsOverrides(src.settingsServer, src.settingsVersion, *load.value);
        !bad.empty()) {
        error = bad;
        return false;
    }
    auto& go = scene.createObject("GameManager");
    go.setActive(false);
    if (!load.value->addComponents(go, src.dataDir, src.assetsDir)) {
        error = "the settings components could not be created";
        return false;
    }
    go.setActive(true);
    return true;
}

ThemeManager& buildTheme(te::Scene& scene, const PlayData& play) {
    auto& go = scene.createObject("ThemeManager");
    go.setActive(false);
    auto& tm = go.addComponent<ThemeManager>();
    tm.themes = play.themes;
    tm.OuterGradients = play.OuterGradients;
    tm.movingCube_Mat = te::Material::create("Tessera/Lit");
    tm.movingCube_Mat->name = "movingCube_Mat";
    tm.movingCube_Mat->setColor(play.themes.front().movingCubeColor);
    tm.movingCubeOutline_Mat = te::Material::create("Tessera/Outline");
    tm.movingCubeOutline_Mat->name = "movingCubeOutline_Mat";
    tm.movingCubeOutline_Mat->setColor("_OutlineColor", play.outlineColor);
    // Holes carry their pixel colour in their vertices; a white material shows it as it is.
    tm.emptyCube_Mat = te::Material::create("Tessera/Lit");
    tm.emptyCube_Mat->name = "emptyCube_Mat";
    tm.emptyCubeFlash_Mat = te::Material::create("Tessera/Unlit");
    tm.emptyCubeFlash_Mat->name = "emptyCubeFlash_Mat";
    tm.emptyCubeFlash_Mat->setColor(play.flashMaterialColor);
    tm.topbase_outer = te::Material::create("Tessera/Gradient");
    tm.topbase_outer->name = "topbase_outer";
    go.setActive(true);
    return tm;
}

void bindLevelToTheme(Level_Creator& lc, ThemeManager& tm, const PlayData& play, te::Camera* camera) {
    te::Ref<ThemeManager> theme(&tm);
    te::Ref<te::Camera> cam(camera);
    lc.onSetLevelTheme = [theme, cam](bool isInitial, int base) {
        ThemeManager* t = theme.get();
        if (!t) return;
        t->ChangeTheme(isInitial, false,
                       Level_Creator::ThemeIndex(base + 1, static_cast<int>(t->themes.size())));
        t->ChangeBG_Gradient(isInitial, false,
                             Level_Creator::ThemeIndex(base + 1, static_cast<int>(t->OuterGradients.size())));
        // The camera clears with the gradient the theme just wrote into its background material.
        if (te::Camera* c = cam.get(); c && t->topbase_outer) {
            c->gradientTop = t->topbase_outer->getColor("_ColorTop");
            c->gradientBottom = t->topbase_outer->getColor("_ColorMid");
        }
        // At night the new board and sky take the night colours at once.
        if (DayNight_Manager* dn = DayNight_Manager::instance) dn->ApplyColorsSoon();
    };
    lc.looseCubeMaterial = [theme] {
        ThemeManager* t = theme.get();
        return t ? t->movingcube_Mat_Instance : std::shared_ptr<te::Material>{};
    };
    const PlayData::LooseCube cube = play.looseCube;
    lc.onLooseCubeMade = [cube](te::GameObject& go) {
        if (auto* rb = go.getComponent<te::Rigidbody>()) {
            rb->setMass(cube.mass);
            rb->setDrag(cube.drag);
            rb->setAngularDrag(cube.angularDrag);
        }
        if (!go.getComponent<movingCube>()) go.addComponent<movingCube>();
    };
}

WiperController& buildScooper(te::Scene& scene, const PlayData& play, NewJoyStick& joystick) {
    const PlayData::Scooper& s = play.scooper;
    auto& go = scene.createObject("Scooper");
    go.setActive(false);
    go.transform().setPosition(s.position);
    // The pushing face looks along the negative up axis; local z stands up.
    go.transform().setEulerAngles({-90, 0, 0});
    go.transform().setLocalScale(s.size);
    auto mat = te::Material::create("Tessera/Lit");
    mat->name = "scooper";
    mat->setColor(s.color);
    go.addComponent<te::MeshRenderer>(te::Mesh::cube(), mat);
    go.addComponent<te::BoxCollider>().setFriction(s.grip);
    auto& rb = go.addComponent<te::Rigidbody>();
    rb.setMass(s.mass);
    rb.setDrag(s.drag);
    rb.setAngularDrag(s.angularDrag);
    // The scooper glides at one height over the board: it pushes cubes, but no open hole can swallow it.
    rb.setUseGravity(false);
    rb.setConstraints(te::RigidbodyConstraints::FreezeRotationX | te::RigidbodyConstraints::FreezeRotationZ |
                      te::RigidbodyConstraints::FreezePositionY);
    auto& w = go.addComponent<WiperController>();
    w.joyStickRef = &joystick;
    w.moveSensitivity = s.moveSensitivity;
    w.turnSpeed = s.turnSpeed;
    w.force = s.force;
    w.forceLimit = s.forceLimit;
    w.friction = s.friction;
    w.frictionNoTouch = s.frictionNoTouch;
    w.minDragRequired = s.minDragRequired;
    w.boostMultiplierScale = s.boostMultiplierScale;
    go.setActive(true);
    return w;
}

bool buildServices(te::Scene& scene, const SceneSources& src, const UiSceneData::Texts& texts, std::string& error) {
    auto load = ServicesData::load((fs::path(src.assetsDir) / "data" / "services.json").string());
    if (!load) {
        error = load.error.message();
        return false;
    }
    if (src.autoCloseAds) load.value->adNetwork.autoClose = true;
    load.value->applyIds();
    auto& go = scene.createObject("Services");
    go.setActive(false);
    buildConsentDialog(scene, go.addComponent<Custom_GDPR>(), texts);
    load.value->applyTo(go.addComponent<Custom_AdMediation>());
    go.addComponent<Custom_Advertisment>();
    load.value->applyTo(go.addComponent<Custom_Attribution>());
    load.value->applyTo(go.addComponent<Custom_Analytics>());
    go.addComponent<Custom_SocialSDK>();
    go.addComponent<Custom_Vexo_Events>();
    go.addComponent<Custom_LeaderBoard>();
    go.addComponent<Custom_PushNotification>();
    load.value->applyTo(go.addComponent<Custom_Vexo_CrossPromo>());
    go.setActive(true);
    return true;
}

// The remote-configuration service for this run (its cache lives in the data folder) and the two
// components that write its values and the A/B variables into the tuning record.
bool buildRemoteTuning(te::Scene& scene, const SceneSources& src, std::string& error) {
    auto load = RemoteTuningData::load((fs::path(src.assetsDir) / "data" / "remote.json").string());
    if (!load) {
        error = load.error.message();
        return false;
    }
    te::RemoteConfig::Settings rc;
    rc.address = src.remoteConfig.empty() ? load.value->address : src.remoteConfig;
    if (!rc.address.empty() && !rc.address.starts_with("http://") && !rc.address.starts_with("https://")) {
        error = "--remote-config " + rc.address + ": must be an http:// or https:// address";
        return false;
    }
    if (!src.dataDir.empty()) rc.cacheFile = (fs::path(src.dataDir) / "remote_config.json").string();
    te::RemoteConfig::setShared(std::make_shared<te::RemoteConfig>(std::move(rc)));
    auto& go = scene.createObject("RemoteTuning");
    go.setActive(false);
    load.value->applyTo(go.addComponent<Custom_RemoteConfig>());
    load.value->applyTo(go.addComponent<Custom_AB_Test>());
    go.setActive(true);
    return true;
}

// The directional light and the quality profile that sets its shadows, the renderer's quality, the
// frame rate and the physics step. Built last: a profile may show any object of the scene.
bool buildQuality(te::Scene& scene, const SceneSources& src, std::string& error) {
    auto load = QualityData::load((fs::path(src.assetsDir) / "data" / "quality.json").string());
    if (!load) {
        error = load.error.message();
        return false;
    }
    auto& lightGo = scene.createObject("Directional Light");
    auto& light = lightGo.addComponent<te::Light>();
    auto& go = scene.createObject("Quality_Manager");
    go.setActive(false);
    auto& q = go.addComponent<Quality_Manager>();
    q.rating = &go.addComponent<DeviceRating>();
    q.dl = &light;
    load.value->applyTo(q, scene);
    go.setActive(true);
    return true;
}

// The collections: their scene data, the body models under the scooper, the windows.
std::shared_ptr<CollectionScene> buildCollections(te::Scene& scene, const SceneSources& src, const UiScene& ui,
                                                  const UiSceneData& uiData, WiperController& scooper,
                                                  ThemeManager& theme, te::Camera* cam, std::string& error) {
    const std::string path = (fs::path(src.assetsDir) / "data" / "collection.json").string();
    auto load = CollectionData::Load(path);
    if (!load) {
        error = load.error.message();
        return nullptr;
    }
    for (size_t i = 0; i < load.value->vehicles.size(); ++i)
        if (!VehicleModels::find(load.value->vehicles[i].model)) {
            error = path + ": vehicles[" + std::to_string(i) + "].model = \"" + load.value->vehicles[i].model +
                    "\": expected the name of one of the body models";
            return nullptr;
        }
    CollectionSources cs{src.assetsDir, src.cloudDir};
    return std::make_shared<CollectionScene>(
        buildCollectionScene(scene, *load.value, cs, ui, uiData, scooper.gameObject(), theme, cam));
}

}  // namespace

bool buildGameScene(te::Scene& scene, const SceneSources& src, GameScene& out, std::string& error) {
    if (src.assetsDir.empty()) {
        error = "the game's assets were not found: pass --assets DIR (the folder holding data/ and levels/)";
        return false;
    }
    auto playLoad = PlayData::load((fs::path(src.assetsDir) / "data" / "play.json").string());
    if (!playLoad) {
        error = playLoad.error.message();
        return false;
    }
    const PlayData& play = *playLoad.value;
    LevelData levelData;
    auto catalog = std::make_shared<LevelCatalog>();
    std::vector<std::string> problems;
    if (!LevelCatalog::LoadForGame(src.assetsDir, src.catalogDir, levelData, *catalog, problems)) {
        error.clear();
        for (const auto& p : problems) error += (error.empty() ? "" : "\n") + p;
        return false;
    }

    scene.system<te::PrefsCommitter>();
    te::Time::setTargetFrameRate(60);

    // The screen texts first: the consent dialog among the services shows some.
    auto uiData = UiSceneData::load(src.assetsDir);
    if (!uiData) {
        error = uiData.error.message();
        return false;
    }
    const UiSceneData english = *uiData.value;
    if (!localizeTexts(src.assetsDir, *uiData.value, error)) return false;

    if (!buildSettings(scene, src, error)) return false;
    if (!buildServices(scene, src, english.texts, error)) return false;
    if (!buildRemoteTuning(scene, src, error)) return false;
    ThemeManager& theme = buildTheme(scene, play);

    // Screen hub, sound and haptics exist before the level components subscribe to them.
    UiScene screens = buildUiScene(scene, *uiData.value);
    buildScreenExtras(scene, *uiData.value, screens);
    if (!localizeLabels(scene, src.assetsDir, english, error)) return false;
    scene.createObject("iOSHapticController").addComponent<iOSHapticController>();

    te::GameObject& camera = LevelRig::BuildCamera(scene, levelData);
    auto* cam = camera.getComponent<te::Camera>();
    if (cam) cam->clearFlags = te::Camera::ClearFlags::Gradient;

    auto& joyGo = scene.createObject("NewJoyStick");
    auto& joystick = joyGo.addComponent<NewJoyStick>();
    joystick.global_radius = play.global_radius;
    WiperController& scooper = buildScooper(scene, play, joystick);
    if (auto* follow = camera.getComponent<camFollow>()) {
        // The camera woke before the scooper existed: measure the offsets against it now.
        follow->Player = &scooper.gameObject();
        follow->Calculate_Difference();
    }
    auto collection = buildCollections(scene, src, screens, *uiData.value, scooper, theme, cam, error);
    if (!collection) return false;

    auto& pcGo = scene.createObject("PlayerController");
    pcGo.setActive(false);
    auto& pc = pcGo.addComponent<PlayerController>();
    pc.hapicTimerWindow = play.hapicTimerWindow;
    pc.flashColor = play.flashColor;
    bindPlayerController(screens, pc);
    // The completion fireworks, above the lifted picture.
    auto& fx = scene.createObject("win_Fireworks");
    fx.transform().setPosition({0, 12, 2});
    auto& fireworks = fx.addComponent<te::ParticleSystem>();
    fireworks.settings = te::ParticleSystem::firework();
    fx.setActive(false);
    pc.win_Fireworks = &fireworks;
    pcGo.setActive(true);

    Level_Creator& lc = LevelRig::Build(scene, levelData, catalog);
    bindLevelToTheme(lc, theme, play, cam);
    if (te::GameObject* level = scene.find("Level")) bindCollectionToLevel(*collection, *level);
    if (!buildQuality(scene, src, error)) return false;
    buildBackButtonManager(scene);

    EconomyScene economy;
    if (!buildEconomyScene(scene, src.assetsDir, screens, *uiData.value, cam, economy, error)) return false;

    out.level = &lc;
    out.player = &pc;
    out.scooper = &scooper;
    out.camera = &camera;
    out.leaderboardButton = screens.leaderboardButton;
    out.collection = std::move(collection);
    return true;
}

}  // namespace tessera
