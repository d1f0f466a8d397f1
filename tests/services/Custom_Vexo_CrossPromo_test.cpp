/*
 * Covers two halves of cross promotion: the component that sizes and places the promo rectangle
 * and decides when it may appear, and the window component that raises show or hide events as its
 * window opens and closes. Settings and screen size feed the first half and the scene's promo unit
 * records the result. The second half is tested alone, by collecting its events in a string, so
 * both the kind and the number of events are compared.
 */
#include "services/Custom_Vexo_CrossPromo.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/input/InputState.h"
#include "engine/platform/local/CrossPromo.h"
#include "engine/ui/NavigationView.h"
#include "services/velo_crosspromo.h"
#include "settings/XML_CONSTANTS.h"
#include "support/TempDir.h"
#include "ui/Velo_Events.h"

using namespace tessera;

namespace {

// Builds a scene with settings and a promo component. The temporary directory is declared before
// the runner and so is destroyed after it, which keeps the settings' data path valid for the whole
// life of the scene.
struct Promo {
    te::testing::TempDir dir;
    te::SceneRunner run{0.1f};
    Custom_Vexo_CrossPromo* promo = nullptr;
    explicit Promo(int enabled, int w = 1080, int h = 1920) {
        // The screen size has to be set before the promo component starts, because the geometry is
        // worked out from it then.
        te::Screen::setSize(w, h);
        auto& settings = run.scene().createObject("settings");
        // Held inactive so that the data path and the enabled flag are in place before the
        // settings start, and the settings are active before the promo component is created.
        settings.setActive(false);
        auto& x = settings.addComponent<XML_CONSTANTS>();
        x.persistentDataPath = dir.str();
        x.VARIABLE.CROSSPROMO_V2_ENABLED = enabled;
        settings.setActive(true);
        promo = &run.scene().createObject("promo").addComponent<Custom_Vexo_CrossPromo>();
        run.step(1);
    }
    te::CrossPromo& unit() { return run.scene().system<te::CrossPromo>(); }
};

TEST(Custom_Vexo_CrossPromo, GeometryFollowsTheAspectRatio) {
    struct Case {
        const char* name;
        int w, h;
        float size, x, y;
    };
    // The values lie on a straight line between the tablet end, ratio 1.3234, and ratio 2.16. For
    // 16:9, (1.7778 - 1.3234) / (2.16 - 1.3234) is about 0.543, so the size is 20 + 0.543 * 10 =
    // 25.43 and y is 29 - 0.543 * 4 = 26.83.
    const Case cases[] = {
        {"16:9", 1080, 1920, 25.43f, 25.43f, 26.83f},
        {"2.16 portrait", 1000, 2160, 30, 30, 25},
        {"2.16 landscape", 2160, 1000, 30, 30, 25},
        {"tablet end", 10000, 13234, 20, 20, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Promo p(1, c.w, c.h);
        EXPECT_NEAR(p.promo->final_Width_ad, c.size, 0.02f);
        EXPECT_NEAR(p.promo->final_XPos, c.x, 0.02f);
        EXPECT_NEAR(p.promo->final_yPos, c.y, 0.02f);
        // Holds the longer side whatever the orientation, which is why portrait and landscape give
        // the same geometry.
        EXPECT_EQ(p.promo->screenWidth, static_cast<float>(std::max(c.w, c.h)));
    }
}

TEST(Custom_Vexo_CrossPromo, StartShowsTheInterstitialOnlyWhenEnabled) {
    for (int enabled : {0, 1}) {
        SCOPED_TRACE(enabled);
        Promo p(enabled);
        // The flag itself is the expected count: 0 or 1 interstitial.
        EXPECT_EQ(p.unit().interstitialsShown(), enabled);
        // Placed for the 16:9 screen only when enabled; otherwise the scene's values stand.
        EXPECT_NEAR(p.promo->final_Width_ad, enabled ? 25.43f : 35.0f, 0.02f);
        EXPECT_NEAR(p.promo->final_XPos, enabled ? 25.43f : 5.0f, 0.02f);
        EXPECT_NEAR(p.promo->final_yPos, enabled ? 26.83f : 25.0f, 0.02f);
    }
}

TEST(Custom_Vexo_CrossPromo, TheRectangleWaitsForTheFirstFinishedLevelAndTheSecondDelayedCall) {
    Promo p(1);
    p.promo->ShowCrossPromo();
    EXPECT_FALSE(p.unit().rect().has_value()) << "no level finished yet";
    // Set by hand here in place of a finished level; without it even a direct show is refused.
    p.promo->isCrossPromoReady = true;

    p.promo->ShowCrossPromoDealy(1);
    p.run.runFor(2);
    EXPECT_FALSE(p.unit().rect().has_value()) << "the first delayed call shows nothing";
    p.promo->ShowCrossPromoDealy(1);
    // The pair of runs ends 0.85 s and 1.15 s after the second call, around its one-second delay.
    p.run.runFor(0.85f);
    EXPECT_FALSE(p.unit().rect().has_value());
    p.run.runFor(0.3f);
    ASSERT_TRUE(p.unit().rect().has_value());
    const auto r = *p.unit().rect();
    EXPECT_FLOAT_EQ(r.xPercent, p.promo->final_XPos);
    EXPECT_FLOAT_EQ(r.yPercent, p.promo->final_yPos);
    EXPECT_FLOAT_EQ(r.widthPercent, p.promo->final_Width_ad);
    // The height takes the same percentage as the width; there is no separate height value.
    EXPECT_FLOAT_EQ(r.heightPercent, p.promo->final_Width_ad);
    EXPECT_FLOAT_EQ(r.rotationDegrees, -10);

    // Hiding cancels a pending show.
    p.promo->ShowCrossPromo_Visual();
    p.promo->HideCrossPromo_Visual();
    // Gives a show that survived the hide time to come through. The rectangle placed earlier in
    // the test must be gone as well.
    p.run.runFor(1);
    EXPECT_FALSE(p.unit().rect().has_value());
}

TEST(velo_crosspromo, WindowsShowOrHideTheRectangleByTheirTargetAction) {
    using TA = velo_crosspromo::_TARGETACTION;
    struct Case {
        const char* name;
        TA action;
        const char* onShow;  // what the window's opening raises
        const char* onClose;
    };
    // HIDE mirrors SHOW, while ONLYHIDE raises nothing on closing and so does not bring the
    // rectangle back.
    const Case cases[] = {{"SHOW", TA::SHOW, "show", "hide"},
                          {"HIDE", TA::HIDE, "hide", "show"},
                          {"ONLYHIDE", TA::ONLYHIDE, "hide", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        te::SceneRunner run(0.1f);
        auto& window = run.scene().createObject("window");
        window.setActive(false);
        auto& events = window.addComponent<Velo_Events>();
        events.disableTime = 0.1f;
        auto& vc = window.addComponent<velo_crosspromo>();
        // Chosen while the window is still inactive, so the opening already follows it.
        vc.TARGETACTION = c.action;
        std::string last;
        vc.c_OnEnable += [&] { last += "show"; };
        vc.c_OnDisable += [&] { last += "hide"; };
        window.setActive(true);
        run.step(2);
        EXPECT_EQ(last, c.onShow);
        last.clear();
        // The closing event is raised during deactivation, with no step needed before the check.
        window.setActive(false);
        EXPECT_EQ(last, c.onClose);
    }
}

TEST(velo_crosspromo, WithoutVeloEventsDeactivationHidesAndANavigationViewDrivesIt) {
    te::SceneRunner run(0.1f);
    auto& window = run.scene().createObject("window");
    window.setActive(false);
    auto& view = window.addComponent<te::NavigationView>();
    auto& vc = window.addComponent<velo_crosspromo>();
    std::string last;
    vc.c_OnEnable += [&] { last += "show"; };
    vc.c_OnDisable += [&] { last += "hide"; };
    window.setActive(true);
    view.onShowStarted();
    // A single "show" means that activating the window raised nothing by itself; the navigation
    // view's callback did.
    EXPECT_EQ(last, "show");
    last.clear();
    view.onHideStarted();
    window.setActive(false);
    // One hide comes from the navigation view and another from the deactivation, so listeners have
    // to tolerate a repeated hide.
    EXPECT_EQ(last, "hidehide");
}

}  // namespace
