// The screens of the whole game scene in each language, the back key on its windows, and the
// rating window and loading screen as the player meets them.
#include "app/scene/ScreenExtras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/SceneBuilder.h"
#include "economy/Coin_Beizer.h"
#include "economy/Coin_Earn_Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/platform/AppInfo.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/Tutorial_Manager.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_GDPR.h"
#include "support/game/RealGame.h"
#include "ui/Android_Back_Button_Manager.h"
#include "ui/Custom_Android_Rating.h"
#include "ui/Custom_ScreenLoader.h"
#include "ui/LocalizeString.h"
#include "ui/Velo_Events.h"

using namespace tessera;

namespace {

// The device language for one game, pinned before it is built (links are recorded, not opened).
struct PinnedLocale {
    explicit PinnedLocale(const char* locale) {
        te::AppInfo::pinLocale(std::string(locale));
        te::AppInfo::setRecordOnly(true);
    }
    ~PinnedLocale() { te::AppInfo::pinLocale(std::nullopt); }
};

struct Game : private PinnedLocale, te::testing::RealGame {
    explicit Game(const char* locale = "en_US.UTF-8") : PinnedLocale(locale) {}
    te::GameObject* find(const char* name) { return scene->find(name); }
    // Every text shown under `root` (inactive parts included).
    std::vector<std::string> textsUnder(const char* root) {
        std::vector<std::string> out;
        te::GameObject* go = nullptr;
        for (te::GameObject* r : scene->roots())
            if (r->name() == root) go = r;
        if (!go) return out;
        std::vector<te::Text*> labels;
        go->getComponentsInChildren<te::Text>(labels, true);
        for (te::Text* t : labels) out.push_back(t->text());
        return out;
    }
    void tapOn(te::Component& c) {
        runner->tap(c.gameObject().getComponent<te::RectTransform>()->frame().screenBounds().center());
    }
    void back() {
        runner->keyPress(te::Key::Escape);
        runner->runFor(0.5f);
    }
};

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

Velo_Events* windowNamed(Game& g, const std::string& name) {
    std::vector<Velo_Events*> all;
    for (te::GameObject* r : g.scene->roots()) r->getComponentsInChildren<Velo_Events>(all, true);
    for (Velo_Events* e : all)
        if (e->gameObject().name() == name) return e;
    return nullptr;
}

}  // namespace

// Escape is the device's back key: on the settings window (one back button on screen) it closes
// the window; with the rating window open as well (two back buttons) it does nothing.
TEST(ScreenExtras, EscapeClosesTheWindowWithTheOneBackButtonOnScreen) {
    Game g;
    g.runner->runFor(1.5f);
    ASSERT_TRUE(Android_Back_Button_Manager::instance);
    EXPECT_EQ(Android_Back_Button_Manager::instance->backButtons.size(), 8u)
        << "settings, rating, offline, booster, reward, continue, collection and garage windows";
    Velo_Events* settings = windowNamed(g, "SettingsWindow");
    ASSERT_TRUE(settings);
    te::GameObject* gear = g.find("settingsButton");
    ASSERT_TRUE(gear);
    std::vector<te::Button*> gearButtons;
    gear->getComponentsInChildren<te::Button>(gearButtons);
    ASSERT_FALSE(gearButtons.empty());
    g.tapOn(*gearButtons.front());
    g.runner->runFor(0.5f);
    ASSERT_TRUE(settings->gameObject().activeSelf()) << "the gear opens the settings";
    g.back();
    EXPECT_FALSE(settings->gameObject().activeSelf()) << "the back key closed it";
    g.back();
    EXPECT_FALSE(settings->gameObject().activeSelf()) << "nothing on screen: nothing happens";

    // Two windows with back buttons: the key does nothing.
    settings->gameObject().setActive(true);
    Custom_Android_Rating::instace->CheckForRating(true);
    g.runner->runFor(0.5f);
    Velo_Events* rating = Custom_Android_Rating::instace->velo_window.get();
    ASSERT_TRUE(rating && rating->gameObject().activeSelf());
    g.back();
    EXPECT_TRUE(settings->gameObject().activeSelf());
    EXPECT_TRUE(rating->gameObject().activeSelf());
    // Settings closed by hand: the rating window's "not now" is the one left.
    settings->CustomDisable();
    g.runner->runFor(0.5f);
    g.back();
    EXPECT_FALSE(rating->gameObject().activeSelf());
    EXPECT_EQ(Custom_Android_Rating::ratingCounter, 0) << "the back key said not now";
}

// Every window the player can close answers the back key as its close button does.
TEST(ScreenExtras, TheBackKeyClosesEveryClosableWindow) {
    const char* windows[] = {"OfflineWindow",  "BoosterWindow",    "RewardWindow",
                             "ContinueWindow", "CollectionWindow", "GarageWindow"};
    Game g;
    g.runner->runFor(1.5f);
    for (const char* name : windows) {
        SCOPED_TRACE(name);
        Velo_Events* w = windowNamed(g, name);
        ASSERT_TRUE(w);
        w->gameObject().setActive(true);
        g.runner->runFor(0.6f);
        g.back();
        g.runner->runFor(1.0f);
        EXPECT_FALSE(w->gameObject().activeSelf());
    }
}

// The reward window shows its amount under the heading, and the coins burst from there as it
// closes; a second tap on the free doubling while the window goes shows no video.
TEST(ScreenExtras, TheRewardAmountSitsUnderItsHeadingAndAClosingWindowTakesNoTaps) {
    Game g;
    g.runner->runFor(1.5f);
    ASSERT_TRUE(Coin_Earn_Manager::instance);
    Coin_Earn_Manager& cm = *Coin_Earn_Manager::instance;
    Coin_Earn_Manager::TotalEarnCounter = 0;
    cm.ShowWindow();
    g.runner->runFor(1.0f);
    auto bounds = [](te::GameObject& go) {
        return go.getComponent<te::RectTransform>()->frame().screenBounds();
    };
    te::GameObject* heading = nullptr;
    for (te::GameObject* h : {cm.levelSucessfull.get(), cm.levelGameover.get()})
        if (h && h->activeInHierarchy()) heading = h;
    ASSERT_TRUE(heading && cm.lbl_amount && cm.lbl_double_amount);
    const te::UiRect head = bounds(*heading), amount = bounds(cm.lbl_amount->gameObject());
    const te::UiRect dbl = bounds(cm.lbl_double_amount->gameObject());
    EXPECT_LE(amount.max.y, head.min.y) << "the amount is wholly below the heading";
    EXPECT_GE(amount.min.y, dbl.max.y) << "and above the doubling button";

    te::Button* doubleButton = nullptr;
    for (te::Transform* t = &cm.lbl_double_amount->transform(); t && !doubleButton; t = t->parent())
        doubleButton = t->gameObject().getComponent<te::Button>();
    ASSERT_TRUE(doubleButton && Custom_Advertisment::instance);
    ASSERT_TRUE(Coin_Earn_Manager::isFreeDoubleEarn);
    g.tapOn(*doubleButton);
    g.runner->runFor(0.1f);
    g.tapOn(*doubleButton);
    g.runner->runFor(0.1f);
    EXPECT_FALSE(Custom_Advertisment::isAdPlaying) << "the second tap came as the window closed";
    ASSERT_TRUE(cm.window && cm.window->isClosing());
    // The burst starts where the amount was shown.
    std::vector<Coin_Beizer*> bursts;
    for (te::GameObject* r : g.scene->roots()) r->getComponentsInChildren<Coin_Beizer>(bursts, true);
    ASSERT_EQ(bursts.size(), 1u);
    const te::Vector2 at = bursts.front()->getComponent<te::RectTransform>()->screenPosition();
    EXPECT_TRUE(amount.contains(at)) << at.x << "," << at.y;
    EXPECT_LT(at.y, head.min.y);
    g.runner->runFor(1.0f);
    EXPECT_FALSE(cm.window->gameObject().activeSelf());
}

// The economy's and the collection's windows and the captions composed in code take the device
// language as well; English stays as authored.
TEST(ScreenExtras, TheOtherWindowsAndTheComposedCaptionsAreTranslated) {
    struct Case {
        const char* locale;
        const char* noThanks;
        const char* collection;
        const char* left;
        const char* levelPrefix;
        const char* gift;   ///< a gift-only tile's caption
        const char* inUse;  ///< set at run time on the tile in use
        const char* signedIn;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "NO THANKS", "COLLECTION", "LEFT", "LEVEL ", "GIFT", "IN USE", "Signed in"},
        {"de_DE.UTF-8", "NEIN, DANKE", "SAMMLUNG", "ÜBRIG", "LEVEL ", "GESCHENK", "AKTIV", "Angemeldet"},
        {"ja_JP.UTF-8", "いいえ", "コレクション", "残り", "レベル ", "ギフト", "使用中",
         "サインインしました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        Game g(c.locale);
        g.runner->runFor(1.5f);
        for (const char* name : {"RewardWindow", "CollectionWindow"})
            if (Velo_Events* w = windowNamed(g, name)) w->gameObject().setActive(true);
        g.runner->runFor(0.6f);
        const auto texts = g.textsUnder("UI_Canvas");
        EXPECT_TRUE(contains(texts, c.noThanks));
        EXPECT_TRUE(contains(texts, c.collection));
        EXPECT_TRUE(contains(texts, c.gift));
        EXPECT_TRUE(contains(texts, c.inUse));
        EXPECT_EQ(LocalizeString::phrase("Signed in"), c.signedIn);
        EXPECT_EQ(LocalizeString::phrase("LEFT"), c.left);
        EXPECT_EQ(LocalizeString::phrase("LEVEL "), c.levelPrefix);
    }
}

// Each language shows its own texts on the windows, the tutorial and the consent dialog; a device
// language the game is not translated into (French) keeps the English ones. With TESSERA_UI_SHOTS
// set to a folder the menu, settings, rating and consent screens of each language are kept there.
TEST(ScreenExtras, EveryLanguageShowsItsTranslatedLabels) {
    struct Case {
        const char* code;
        const char* locale;
        const char* settings;
        const char* notNow;
        const char* speedUp;
        const char* consentTitle;
        const char* loading;
    };
    const Case cases[] = {
        {"en", "en_US.UTF-8", "SETTINGS", "NOT NOW", "HOLD TO SPEED UP", "Your privacy", "LOADING"},
        {"fr", "fr_FR.UTF-8", "SETTINGS", "NOT NOW", "HOLD TO SPEED UP", "Your privacy", "LOADING"},
        {"de", "de_DE.UTF-8", "EINSTELLUNGEN", "NICHT JETZT", "HALTEN: SCHNELLER", "Deine Privatsphäre",
         "LÄDT"},
        {"ru", "ru_RU.UTF-8", "НАСТРОЙКИ", "НЕ СЕЙЧАС", "УДЕРЖИВАЙ, ЧТОБЫ УСКОРИТЬСЯ", "Конфиденциальность",
         "ЗАГРУЗКА"},
        {"es", "es_ES.UTF-8", "AJUSTES", "AHORA NO", "MANTÉN PARA ACELERAR", "Tu privacidad", "CARGANDO"},
        {"ja", "ja_JP.UTF-8", "設定", "あとで", "長押しで加速", "プライバシー", "読み込み中"},
        {"ko", "ko_KR.UTF-8", "설정", "나중에", "길게 눌러 가속", "개인정보 보호", "로딩 중"},
        {"zh-Hans", "zh_CN.UTF-8", "设置", "以后再说", "按住加速", "您的隐私", "加载中"},
        {"zh-Hant", "zh_TW.UTF-8", "設定", "以後再說", "按住加速", "您的隱私", "載入中"},
    };
    auto gl = te::OffscreenContext::create(540, 960);
    const char* keep = std::getenv("TESSERA_UI_SHOTS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Game g(c.locale);
        auto shot = [&](const std::string& name) {
            if (!gl || !keep) return;
            const std::filesystem::path file =
                std::filesystem::path(keep) / (std::string(c.code) + "_" + name + ".png");
            EXPECT_TRUE(te::Png::write(file.string(), te::FrameCapture::read()));
        };
        g.runner->runFor(0.3f);
        EXPECT_TRUE(contains(g.textsUnder("LoadingCanvas"), c.loading));
        shot("loading");
        ASSERT_TRUE(Tutorial_Manager::instance);
        EXPECT_EQ(Tutorial_Manager::instance->LBL_instruction->text(), c.speedUp);
        g.runner->runFor(1.5f);
        shot("menu");
        // A window's labels take their language when the window first shows.
        Velo_Events* settings = windowNamed(g, "SettingsWindow");
        ASSERT_TRUE(settings);
        settings->gameObject().setActive(true);
        g.runner->runFor(0.6f);
        EXPECT_TRUE(contains(g.textsUnder("UI_Canvas"), c.settings));
        shot("settings");
        settings->CustomDisable();
        Custom_Android_Rating::instace->CheckForRating(true);
        Custom_Android_Rating::instace->StarClick(4);
        g.runner->runFor(0.6f);
        EXPECT_TRUE(contains(g.textsUnder("RatingCanvas"), c.notNow));
        shot("rating");
        Custom_Android_Rating::instace->NotNow_Click();
        Custom_GDPR::instance->privacyButton->click();
        g.runner->runFor(0.6f);
        EXPECT_TRUE(contains(g.textsUnder("ConsentCanvas"), c.consentTitle));
        shot("consent");
    }
}
