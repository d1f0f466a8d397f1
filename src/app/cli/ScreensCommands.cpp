// `tessera screens [--language CODE] [--size WxH] [--theme N] --out DIR [--check]`: opens every
// screen and window of the real game in turn, on the virtual clock, and writes one PNG of each and
// DIR/screens.json: the board and every visible text and button with its rectangle, its text and
// whether the text fits its box. With --check it exits 1 naming each overlap, each text that does
// not fit or shows letters the font lacks, and each loose text or button over the board: what a
// translator runs after changing a language.
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/cli/Commands.h"
#include "app/cli/ScreenCheck.h"
#include "app/run/AppOptions.h"
#include "app/run/GameSession.h"
#include "app/run/TempFolder.h"
#include "app/scene/CollectionScene.h"
#include "collection/Characters_cls.h"
#include "collection/Theme_cls_new.h"
#include "economy/Booster_Manager.h"
#include "economy/Gift_Manager.h"
#include "engine/core/FileBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/platform/local/GamesService.h"
#include "engine/platform/local/NotificationCenter.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/render/RenderContext.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/NativeDialogs.h"
#include "engine/ui/NavigationButton.h"
#include "engine/ui/Toggle.h"
#include "services/Custom_Advertisment.h"
#include "ui/CustomHaptic.h"
#include "ui/Custom_Android_Rating.h"

namespace tessera {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;


json rectJson(const te::UiRect& r) {
    auto px = [](float v) { return std::round(v * 10) / 10; };
    return {{"x", px(r.min.x)}, {"y", px(r.min.y)}, {"w", px(r.width())}, {"h", px(r.height())}};
}

class ScreensRun {
public:
    ScreensRun(const AppOptions& o, fs::path out) : m_o(o), m_out(std::move(out)) {}

    // The game, fresh, in a data folder of its own; the windows opened one after another.
    int run(int theme, bool check);

private:
    void step(float seconds) { m_runner->runFor(seconds); }
    // Draws one more frame, writes it and lists what it shows.
    void shoot(const std::string& name);
    // Shows a window as the game does (activating it), lets it finish opening, shoots, and hides it.
    void window(const std::string& file, const char* object, const std::function<void()>& before = {});

    AppOptions m_o;
    fs::path m_out;
    te::Scene* m_scene = nullptr;
    te::SceneRunner* m_runner = nullptr;
    json m_screens = json::array();
    std::vector<std::string> m_faults;
    std::vector<std::string> m_missing;
};

void ScreensRun::shoot(const std::string& name) {
    te::RenderContext::setGlAvailable(true);
    m_runner->step();
    const te::Picture img = te::FrameCapture::read();
    te::RenderContext::setGlAvailable(false);
    const std::string file = name + ".png";
    std::string why = "nothing was drawn";
    if (img.empty() || !te::Png::write((m_out / file).string(), img, false, &why))
        std::fprintf(stderr, "screens: could not write %s: %s\n", (m_out / file).string().c_str(), why.c_str());
    const auto elements = ScreenCheck::collect(*m_scene, m_o.width, m_o.height);
    json list = json::array();
    for (const ScreenElement& e : elements) {
        json j = {{"kind", kindName(e.kind)}, {"name", e.name}, {"rect", rectJson(e.rect)}};
        if (e.kind == ScreenElement::Kind::Text) {
            j["text"] = e.text;
            j["ink"] = rectJson(e.ink);
            j["fits"] = e.fits;
        }
        list.push_back(j);
    }
    json faults = json::array();
    for (const std::string& f : ScreenCheck::violations(elements)) {
        faults.push_back(f);
        m_faults.push_back(name + ": " + f);
    }
    m_screens.push_back({{"screen", name}, {"file", file}, {"elements", list}, {"faults", faults}});
}

void ScreensRun::window(const std::string& file, const char* object, const std::function<void()>& before) {
    te::GameObject* go = m_scene->findAny(object);
    if (!go) {
        m_missing.push_back(object);
        return;
    }
    if (before) before();
    go->setActive(true);
    step(1.0f);  // every window opens within a second
    shoot(file);
    go->setActive(false);
    step(0.2f);
}

int ScreensRun::run(int theme, bool check) {
    auto gl = te::OffscreenContext::create(m_o.width, m_o.height);
    if (!gl) {
        std::fprintf(stderr,
                     "screens: no offscreen OpenGL here (EGL surfaceless and SDL offscreen failed)\n");
        return 1;
    }
    // Only the frames that are shot are drawn: software GL would dominate the run.
    te::RenderContext::setGlAvailable(false);
    std::error_code ec;
    fs::create_directories(m_out, ec);
    const TempFolder dataFolder("tessera-screens");
    const fs::path& data = dataFolder.path();
    if (data.empty()) {
        std::fprintf(stderr, "screens: cannot create a temporary data folder\n");
        return 1;
    }
    AppOptions o = m_o;
    o.headless = true;
    o.dataDir = data.string();
    int code = 0;
    {
        te::Scene scene;
        scene.input().screenWidth = o.width;
        scene.input().screenHeight = o.height;
        GameSession session(scene, o);
        if (!session.ok()) return 1;
        // Chosen as the themes tab chooses one: the collection has read the stored choice already.
        if (theme >= 0) {
            Theme_cls_new::ScurrentThemeSelected = theme;
            if (Theme_cls_new* t = Theme_cls_new::instance) t->ApplyCharacter();
        }
        te::SceneRunner runner(scene, o.frameDt);
        m_scene = &scene;
        m_runner = &runner;

        // The loading screen shows at the first frames; the menu once it is gone.
        runner.step();
        shoot("01_loading");
        step(4.0f);
        for (const char* w : {"ConsentWindow", "loadingWindow"})
            if (te::GameObject* go = scene.findAny(w)) go->setActive(false);
        step(0.5f);
        shoot("02_menu");
        // Vibration off, so that its caption's strike-through shows (and is checked against it).
        CustomHaptic* haptic = CustomHaptic::instance;
        te::Toggle* hapticToggle = haptic ? haptic->hapticToggle.get() : nullptr;
        if (hapticToggle) hapticToggle->setIsOn(true);
        window("03_settings", "SettingsWindow");
        if (hapticToggle) hapticToggle->setIsOn(false);
        window("04_consent", "ConsentWindow");
        window("05_rating", "RatingWindow");
        window("06_offline", "OfflineWindow");
        window("07_booster", "BoosterWindow");
        window("08_collection_vehicles", "CollectionWindow");
        const GameScene& game = session.game();
        window("09_collection_themes", "CollectionWindow", [&] {
            if (game.collection && game.collection->themesTab) game.collection->themesTab->click();
        });
        if (game.collection && game.collection->vehiclesTab) game.collection->vehiclesTab->click();
        window("10_garage", "GarageWindow");
        // The gift opens the garage with the gift's vehicle in it.
        window("11_gift", "GarageWindow", [] {
            if (Characters_cls::instance) Characters_cls::instance->Character_Window_Click(true);
        });
        te::GamesService::shared().showLeaderboard("level");
        step(0.5f);
        shoot("12_leaderboard");
        te::GamesService::shared().hideLeaderboard();
        te::NativeDialogs::showAlert(Custom_Advertisment::videoNotAvailableText, "",
                                     {{Custom_Advertisment::okText, nullptr}});
        step(0.5f);
        shoot("13_no_video");
        te::NativeDialogs::dismissAlert();
        step(0.5f);

        // The menu with everything it may hold at once: a gift waiting, the rate button, a booster running.
        if (Gift_Manager::instance)
            if (te::GameObject* g = Gift_Manager::instance->gift_Button.get()) g->setActive(true);
        if (Custom_Android_Rating::instace)
            if (te::GameObject* r = Custom_Android_Rating::instace->mainMenuRateBtn.get()) r->setActive(true);
        if (Booster_Manager::instance) Booster_Manager::instance->ApplyBooster(0);
        step(1.0f);
        shoot("13b_menu_gift_rate_booster");
        // The gift's notification as it is delivered: its banner over the game, emoji and all.
        if (Gift_Manager* g = Gift_Manager::instance; g && !g->retention_gift.empty()) {
            scene.system<te::NotificationCenter>().showNotice(
                Gift_Manager::NotificationTitle, Gift_Manager::NotificationText(g->retention_gift.front()));
            step(0.5f);
            shoot("13c_gift_notification");
            step(5.0f);  // the banner goes by itself
        }

        // Play: the first touch starts the level as a finger's would; its HUD comes a moment later,
        // the booster's countdown with it.
        const te::Vector2 touch{m_o.width * 0.5f, m_o.height * 0.5f};
        runner.press(touch);
        step(0.1f);
        runner.release(touch);
        step(2.0f);
        shoot("14_play");
        window("15_tutorial", "TutorialWindow");
        window("16_continue", "ContinueWindow");
        window("17_finished_picture", "BreakWindow");
        window("18_next_level", "NextLevelWindow");
        window("19_reward", "RewardWindow");
        scene.applicationQuit();
    }
    te::RenderContext::setGlAvailable(true);

    for (const std::string& m : m_missing)
        std::fprintf(stderr, "screens: no window %s in the scene\n", m.c_str());
    json doc = {{"language", m_o.language.empty() ? "device" : m_o.language},
                {"width", m_o.width},
                {"height", m_o.height},
                {"screens", m_screens}};
    if (const te::WriteResult w = te::writeFileAtomically(m_out / "screens.json", doc.dump(1), te::FolderSync::Skip);
        !w) {
        std::fprintf(stderr, "screens: %s\n", w.error().c_str());
        code = 1;
    }
    std::printf("screens: %zu screens into %s, %zu faults\n", m_screens.size(), m_out.string().c_str(),
                m_faults.size());
    if (check) {
        for (const std::string& f : m_faults) std::printf("%s\n", f.c_str());
        if (!m_faults.empty() || !m_missing.empty()) code = 1;
    }
    return code;
}

}  // namespace

void registerScreensCommands(CLI::App& app, AppOptions& options, CommandAction& action) {
    auto out = std::make_shared<std::string>();
    auto theme = std::make_shared<int>(-1);
    auto check = std::make_shared<bool>(false);
    CLI::App* cmd =
        app.add_subcommand("screens", "Draw every screen and window into PNGs and list their texts");
    cmd->add_option("--out", *out, "Folder for the pictures and screens.json")->required()->check(notEmpty());
    cmd->add_option("--theme", *theme, "Theme to show the screens in (its index)")
        ->check(integerFrom(0, 1000));
    cmd->add_flag("--check", *check, "Exit 1 naming each overlap and each text that does not fit");
    cmd->callback([&options, &action, out, theme, check] {
        action = [&options, out, theme, check] { return ScreensRun(options, *out).run(*theme, *check); };
    });
}

}  // namespace tessera
