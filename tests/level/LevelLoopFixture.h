#pragma once
// A whole level loop on one small scene: the tuning record, the ad stack over a scripted local
// network, the theme's materials, the real screen layer, the joystick and scooper, the level run
// controller and a board built from pictures made in code.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/LevelRigBuilder.h"
#include "app/scene/UiScene.h"
#include "collection/ThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/local/AdNetwork.h"
#include "engine/platform/local/EventOutbox.h"
#include "engine/render/Material.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/storage/PlayerPrefs.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/Level_Creator.h"
#include "level/NewJoyStick.h"
#include "level/PlayerController.h"
#include "level/WiperController.h"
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
#include "settings/GameData.h"
#include "settings/XML_CONSTANTS.h"
#include "support/TempDir.h"
#include "ui/iOSHapticController.h"

namespace loop_test {

using namespace tessera;

/// A w x h picture whose first `holes` pixels (bottom row first, left to right) are opaque.
inline LevelPicture picture(int w, int h, int holes) {
    LevelPicture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i)
        p.pixels.push_back(i < holes ? te::Color(0.2f, 0.5f + 0.01f * static_cast<float>(i % 40), 0.8f, 1)
                                     : te::Color(0, 0, 0, 0));
    return p;
}

/// Every event recorded by the analytics outbox as "service name".
inline std::vector<std::string> eventNames() {
    std::vector<std::string> out;
    for (auto& e : te::EventOutbox::shared().tail()) out.push_back(e.service + " " + e.name);
    return out;
}

/// The same with each parameter as " name=value".
inline std::vector<std::string> eventsWithParams() {
    std::vector<std::string> out;
    for (auto& e : te::EventOutbox::shared().tail()) {
        std::string s = e.service + " " + e.name;
        for (auto& p : e.params) s += " " + p.name + "=" + p.valueText();
        out.push_back(s);
    }
    return out;
}

inline int count(const std::vector<std::string>& v, const std::string& s) {
    int n = 0;
    for (auto& x : v) n += x.find(s) != std::string::npos ? 1 : 0;
    return n;
}

/// What is saved and tuned before the scene starts.
struct LoopOptions {
    int savedLevel = 1;
    int savedPlays = 0;
    bool tutorialDone = true;
    std::function<void(CONSTATNS&)> tune = {};
};

struct Loop {
    using Options = LoopOptions;

    te::testing::TempDir dir;
    std::unique_ptr<te::SceneRunner> runPtr;
    te::SceneRunner& run;
    XML_CONSTANTS* xml = nullptr;
    Custom_AdMediation* mediation = nullptr;
    Custom_Advertisment* ads = nullptr;
    ThemeManager* theme = nullptr;
    tessera::UiScene ui;
    NewJoyStick* joy = nullptr;
    WiperController* wiper = nullptr;
    PlayerController* pc = nullptr;
    Level_Creator* lc = nullptr;

    /// One picture per catalogue entry; the board of the saved level is built at the first frame.
    explicit Loop(std::vector<LevelPicture> pics, Options o = {})
        : runPtr(std::make_unique<te::SceneRunner>(1.0f / 60.0f)), run(*runPtr) {
        te::PlayerPrefs::deleteAll();
        te::EventOutbox::shared().close();
        te::WallClock::pin(1'750'000'000'000);
        te::CheckedPrefs::installKeys({"k1234567", "k2345678", "k3456789", "k4567890", "k5678901"});
        te::CheckedPrefs::setInt("CurrentLevel", o.savedLevel);
        te::CheckedPrefs::setInt("levelPlayCounter", o.savedPlays);
        te::PlayerPrefs::setInt("isTutorialDone", o.tutorialDone ? 1 : 0);
        te::Screen::setSize(540, 960);
        te::Scene& s = run.scene();

        auto& settings = s.createObject("XML_CONSTANTS");
        settings.setActive(false);
        xml = &settings.addComponent<XML_CONSTANTS>();
        xml->persistentDataPath = dir.str();
        if (o.tune) o.tune(xml->VARIABLE);
        settings.setActive(true);

        auto& services = s.createObject("Services");
        services.setActive(false);
        services.addComponent<Custom_GDPR>();
        mediation = &services.addComponent<Custom_AdMediation>();
        mediation->_ID_CONTAINER_ANDROID = {{"test", "sdk-key", "banner", "interstitial", "rewarded"}};
        te::AdNetworkConfig cfg;
        cfg.initDelaySeconds = 0.1f;
        cfg.consentState = te::ConsentDialogState::DoesNotApply;
        cfg.autoFill = false;
        mediation->networkConfig = cfg;
        ads = &services.addComponent<Custom_Advertisment>();
        services.addComponent<Custom_Attribution>();
        services.addComponent<Custom_Analytics>();
        services.addComponent<Custom_SocialSDK>();
        services.addComponent<Custom_LeaderBoard>();
        services.addComponent<Custom_PushNotification>();
        services.addComponent<Custom_Vexo_CrossPromo>();
        services.setActive(true);

        auto& themeGo = s.createObject("ThemeManager");
        themeGo.setActive(false);
        theme = &themeGo.addComponent<ThemeManager>();
        theme->movingCube_Mat = te::Material::create("Tessera/Lit");
        theme->movingCube_Mat->setColor(te::Color(0.4f, 0.3f, 0.2f, 1));
        theme->movingCubeOutline_Mat = te::Material::create("Tessera/Outline");
        theme->emptyCube_Mat = te::Material::create("Tessera/Lit");
        theme->emptyCubeFlash_Mat = te::Material::create("Tessera/Unlit");
        themeGo.setActive(true);

        ui = tessera::buildUiScene(s, tessera::UiSceneData{});
        s.createObject("iOSHapticController").addComponent<iOSHapticController>();

        joy = &s.createObject("NewJoyStick").addComponent<NewJoyStick>();
        auto& scooper = s.createObject("Scooper");
        scooper.setActive(false);
        scooper.transform().setPosition({0, 0.5f, -6});
        scooper.transform().setEulerAngles({-90, 0, 0});
        scooper.addComponent<te::BoxCollider>();
        scooper.addComponent<te::Rigidbody>().setUseGravity(false);
        wiper = &scooper.addComponent<WiperController>();
        wiper->joyStickRef = joy;
        scooper.setActive(true);

        auto& pcGo = s.createObject("PlayerController");
        pcGo.setActive(false);
        pc = &pcGo.addComponent<PlayerController>();
        pc->flashColor = te::Color(1, 0.9f, 0.2f, 1);
        tessera::bindPlayerController(ui, *pc);
        pcGo.setActive(true);

        auto cat = std::make_shared<LevelCatalog>();
        for (size_t i = 0; i < pics.size(); ++i) {
            cat->finalPathList.push_back("p" + std::to_string(i));
            cat->levelList.push_back(static_cast<int>(i));
        }
        cat->pictures = std::move(pics);
        lc = &tessera::LevelRigBuilder::Build(s, LevelData{}, cat);
        te::Ref<ThemeManager> themeRef(theme);
        lc->looseCubeMaterial = [themeRef] {
            ThemeManager* t = themeRef.get();
            return t ? t->movingcube_Mat_Instance : std::shared_ptr<te::Material>{};
        };
        lc->onLooseCubeMade = [](te::GameObject& go) {
            if (!go.getComponent<movingCube>()) go.addComponent<movingCube>();
        };
        run.runFor(0.2f);  // the board, the heap and the network's initialisation
        te::Haptics::clear();
        te::EventOutbox::shared().close();
    }
    ~Loop() {
        runPtr.reset();
        te::PlayerPrefs::deleteAll();
        te::EventOutbox::shared().close();
        te::WallClock::pin(std::nullopt);
    }

    /// A finger's tap on the full-screen touch detector, through the input path.
    void touch() { run.tap({270, 300}); }
    /// Starts play the way the first touch does, and lets the joystick wake.
    void start() {
        touch();
        run.runFor(0.4f);
    }
    /// Fills every open hole through the controller, as the fill contacts do.
    void fillAll() {
        while (pc->PaintedCounter < lc->requireCounter && !pc->isBreakMode)
            pc->UpdatePaintedCounter(1, false);
    }
    /// Completes the level: fills it, waits for tap readiness and breaks the board with three taps.
    void complete() {
        fillAll();
        run.runFor(1.1f);
        for (int i = 0; i < lc->NUMBER_OF_BREAKS; ++i) {
            touch();
            run.step();
        }
        run.runUntil([&] { return pc->isBreakFinished; }, 3.0f);
    }
    /// Runs until no completion or reset sequence is running.
    bool settle(float seconds = 5.0f) {
        return run.runUntil([&] { return !pc->isCompleting(); }, seconds);
    }
    int savedLevel() const { return te::CheckedPrefs::getInt("CurrentLevel", 1); }
};

}  // namespace loop_test
