#include "app/scene/SceneBuilder.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/scene/BackButtons.h"
#include "app/scene/CollectionScene.h"
#include "app/scene/ConsentDialog.h"
#include "app/scene/EconomyScene.h"
#include "app/scene/FloorLinks.h"
#include "app/scene/LevelRigBuilder.h"
#include "app/scene/LoadingCover.h"
#include "app/scene/LocalBackends.h"
#include "app/scene/Localization.h"
#include "app/scene/SceneData.h"
#include "app/scene/ScreenExtras.h"
#include "app/scene/SettingsWiring.h"
#include "app/scene/Toast.h"
#include "app/scene/TuningWiring.h"
#include "app/scene/UiScene.h"
#include "collection/DayNight_Manager.h"
#include "collection/ThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CompoundCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/local/RemoteConfig.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/PrefsCommitter.h"
#include "engine/ui/Image.h"
#include "level/Level_Creator.h"
#include "level/NewJoyStick.h"
#include "level/PlayData.h"
#include "level/PlayerController.h"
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
#include "settings/Custom_AB_Test.h"
#include "settings/Custom_RemoteConfig.h"
#include "settings/QualityData.h"
#include "settings/RemoteTuningData.h"
#include "settings/SettingsData.h"
#include "ui/Custom_ScreenLoader.h"
#include "ui/UiSceneData.h"
#include "ui/iOSHapticController.h"

namespace tessera {

namespace {

namespace fs = std::filesystem;

// Settings first: the tamper-checked store's keys are installed before anyone reads saved progress.
bool buildSettings(te::Scene& scene, const SceneSources& src, const SettingsData& settings,
                   std::string& error) {
    auto& go = scene.createObject("GameManager");
    go.setActive(false);
    if (!SettingsWiring::addComponents(settings, go, src.dataDir, src.assetsDir)) {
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
    // A filled hole is flush with the board, and the lifted picture floats far above it: a shadow
    // would only smudge the floor.
    tm.emptyCube_Mat->castShadows = false;
    // The open holes' flash is the same in every hole, whatever its pixel: the highlight must not
    // look like a filled picture.
    tm.emptyCubeFlash_Mat = te::Material::create("Tessera/UnlitFlat");
    tm.emptyCubeFlash_Mat->name = "emptyCubeFlash_Mat";
    tm.emptyCubeFlash_Mat->setColor(play.flashMaterialColor);
    tm.topbase_outer = te::Material::create("Tessera/Gradient");
    tm.topbase_outer->name = "topbase_outer";
    go.setActive(true);
    return tm;
}

// Connects the level code to the theme, the camera and the loose cubes through three hooks. The
// hooks outlive this call, so they hold Refs and a copy of the cube values instead of references
// to the caller's play data, which is gone once the scene is built.
void bindLevelToTheme(Level_Creator& lc, ThemeManager& tm, const PlayData& play, te::Camera* camera) {
    te::Ref<ThemeManager> theme(&tm);
    te::Ref<te::Camera> cam(camera);
    lc.onSetLevelTheme = [theme, cam](bool isInitial, int base) {
        ThemeManager* t = theme.get();
        if (!t) return;
        // Theme and gradient are both chosen from the same base number, but each against the
        // length of its own list, so the two lists need not be equally long.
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
    // The material is looked up at each call and not stored here, so a cube gets whichever
    // instance the theme holds at that moment. Once the theme is gone the hook returns an empty
    // pointer.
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
        // The check keeps a cube that already has the component, or that passes through here
        // twice, from getting a second one.
        if (!go.getComponent<movingCube>()) go.addComponent<movingCube>();
    };
}

// The blade, and with a lip a short wall forward at each of its ends. The object's scale is the
// scooper's size, so the boxes are laid out in shares of it: local x across, -y forward, z up.
void addScooperCollider(te::GameObject& go, const PlayData::Scooper& s) {
    if (s.lip <= 0) {
        go.addComponent<te::BoxCollider>().setFriction(s.grip);
        return;
    }
    const float reach = s.lip / s.size.y, thick = std::min(s.lipWidth / s.size.x, 0.5f);
    std::vector<te::CompoundCollider::Box> boxes(3);
    for (int side : {-1, 1}) {
        te::CompoundCollider::Box& lip = boxes[side < 0 ? 1 : 2];
        lip.center = {static_cast<float>(side) * (0.5f - thick * 0.5f), -0.5f - reach * 0.5f, 0};
        lip.size = {thick, reach, 1};
    }
    auto& c = go.addComponent<te::CompoundCollider>();
    c.setBoxes(std::move(boxes));
    c.setFriction(s.grip);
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
    addScooperCollider(go, s);
    auto& rb = go.addComponent<te::Rigidbody>();
    rb.setMass(s.mass);
    rb.setDrag(s.drag);
    rb.setAngularDrag(s.angularDrag);
    // The scooper glides at one height over the board: it pushes cubes, but no open hole can swallow it.
    // Only its controller turns it: a knock from a wall or a cube that turned it would go unseen (small
    // differences of heading are left alone), and it would push on the way it was knocked to, even
    // back against the finger.
    rb.setUseGravity(false);
    rb.setConstraints(te::RigidbodyConstraints::FreezeRotationX | te::RigidbodyConstraints::FreezeRotationY |
                      te::RigidbodyConstraints::FreezeRotationZ | te::RigidbodyConstraints::FreezePositionY);
    auto& w = go.addComponent<WiperController>();
    w.joyStickRef = &joystick;
    TuningWiring::apply(s, w);
    go.setActive(true);
    return w;
}

void buildServices(te::Scene& scene, const SceneSources& src, ServicesData services,
                   const UiSceneData::Texts& texts) {
    if (src.autoCloseAds) services.adNetwork.autoClose = true;
    services.applyIds();
    auto& go = scene.createObject("Services");
    go.setActive(false);
    buildConsentDialog(scene, go.addComponent<Custom_GDPR>(), texts);
    services.applyTo(go.addComponent<Custom_AdMediation>());
    go.addComponent<Custom_Advertisment>();
    services.applyTo(go.addComponent<Custom_Attribution>());
    services.applyTo(go.addComponent<Custom_Analytics>());
    go.addComponent<Custom_SocialSDK>();
    go.addComponent<Custom_Vexo_Events>();
    go.addComponent<Custom_LeaderBoard>();
    go.addComponent<Custom_PushNotification>();
    services.applyTo(go.addComponent<Custom_Vexo_CrossPromo>());
    go.setActive(true);
}

// The remote-configuration service for this run (its cache lives in the data folder) and the two
// components that write its values and the A/B variables into the tuning record.
void buildRemoteTuning(te::Scene& scene, const SceneSources& src, const SceneData& d) {
    te::RemoteConfig::Settings rc;
    rc.address = d.remoteAddress;
    if (!src.dataDir.empty()) rc.cacheFile = (fs::path(src.dataDir) / "remote_config.json").string();
    te::RemoteConfig::setShared(std::make_shared<te::RemoteConfig>(std::move(rc)));
    auto& go = scene.createObject("RemoteTuning");
    go.setActive(false);
    d.remote.applyTo(go.addComponent<Custom_RemoteConfig>());
    auto& ab = go.addComponent<Custom_AB_Test>();
    d.remote.applyTo(ab);
    TuningWiring::connect(ab, d.play.scooper);
    go.setActive(true);
}

// The directional light and the quality profile that sets its shadows, the renderer's quality, the
// frame rate and the physics step. Built last: a profile may show any object of the scene.
te::Light& buildQuality(te::Scene& scene, const QualityData& quality) {
    auto& lightGo = scene.createObject("Directional Light");
    auto& light = lightGo.addComponent<te::Light>();
    auto& go = scene.createObject("Quality_Manager");
    go.setActive(false);
    auto& q = go.addComponent<Quality_Manager>();
    q.rating = &go.addComponent<DeviceRating>();
    q.dl = &light;
    quality.applyTo(q, scene);
    TuningWiring::connect(q);
    go.setActive(true);
    return light;
}

}  // namespace

bool buildGameScene(te::Scene& scene, const SceneSources& src, GameScene& out, std::string& error) {
    SceneData d;
    if (!SceneData::read(src, d, error)) return false;
    const PlayData& play = d.play;

    FloorLinks::connect();
    LocalBackends::install();
    scene.system<te::PrefsCommitter>();
    te::Time::setTargetFrameRate(60);

    if (!buildSettings(scene, src, d.settings, error)) return false;
    // The consent dialog among the services shows its texts as authored.
    buildServices(scene, src, d.services, d.english.texts);
    buildRemoteTuning(scene, src, d);
    ThemeManager& theme = buildTheme(scene, play);

    // Screen hub, sound and haptics exist before the level components subscribe to them.
    UiScene screens = buildUiScene(scene, d.ui);
    buildScreenExtras(scene, d.ui, screens);
    scene.createObject("iOSHapticController").addComponent<iOSHapticController>();

    te::GameObject& camera = LevelRigBuilder::BuildCamera(scene, d.level);
    auto* cam = camera.getComponent<te::Camera>();
    if (cam) cam->clearFlags = te::Camera::ClearFlags::Gradient;
    if (cam && Custom_ScreenLoader::instance) {
        auto& cover = scene.createObject("LoadingCover").addComponent<LoadingCover>();
        cover.camera = cam;
        cover.loader = Custom_ScreenLoader::instance;
    }

    auto& joyGo = scene.createObject("NewJoyStick");
    auto& joystick = joyGo.addComponent<NewJoyStick>();
    joystick.global_radius = play.global_radius;
    WiperController& scooper = buildScooper(scene, play, joystick);
    if (auto* follow = camera.getComponent<camFollow>()) {
        // The camera woke before the scooper existed: measure the offsets against it now.
        follow->Player = &scooper.gameObject();
        follow->Calculate_Difference();
    }
    // The collections: the body models under the scooper, the windows.
    auto collection = std::make_shared<CollectionScene>(
        buildCollectionScene(scene, d.collection, CollectionSources{src.assetsDir, src.cloudDir, d.late},
                             screens, d.ui, scooper.gameObject(), theme, cam));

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

    Level_Creator& lc = LevelRigBuilder::Build(scene, d.level, d.catalog);
    // The finished picture's sparks: a short burst around it, falling away.
    auto& sparksGo = scene.createObject("pictureSparkles");
    auto& sparks = sparksGo.addComponent<te::ParticleSystem>();
    sparks.settings = te::ParticleSystem::firework();
    sparks.settings.burstCount = 90;
    sparks.settings.lifetime = 1.0f;
    sparks.settings.radius = 1.5f;
    sparks.settings.sizeStart = 0.45f;
    sparks.settings.sizeEnd = 0.05f;
    sparksGo.setActive(false);
    lc.pictureSparkles = &sparks;
    bindLevelToTheme(lc, theme, play, cam);
    te::Light& light = buildQuality(scene, d.quality);
    if (te::GameObject* level = scene.find("Level")) bindCollectionToLevel(*collection, *level, light);

    EconomyScene economy;
    if (!buildEconomyScene(scene, d.economy, screens, d.ui, cam, economy, error)) return false;
    // Short notices stand above every window, the fade above them.
    if (Toast* t = screens.toast.get()) t->transform().setAsLastSibling();
    if (te::Image* f = screens.fadeSpr.get()) f->transform().setAsLastSibling();
    // Once every window exists: the back key knows all their close buttons, and every label shows
    // the device language.
    buildBackButtonManager(scene);
    localizeLabels(scene, d.translations, d.english);

    out.level = &lc;
    out.player = &pc;
    out.scooper = &scooper;
    out.camera = &camera;
    out.leaderboardButton = screens.leaderboardButton;
    out.collection = std::move(collection);
    return true;
}

}  // namespace tessera
