/*
 * Drives the platform overlay inside a running scene and checks what a player would see of ads,
 * the leaderboard and the cross promotion. Each test changes a service, steps the scene so that
 * the overlay picks the change up, then looks objects up by name to read their text, bounds or
 * active state. Taps go to the centre of a button's bounds, through the same scene input.
 */
#include "engine/platform/local/PlatformOverlay.h"

#include <gtest/gtest.h>

#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/platform/local/AdNetwork.h"
#include "engine/platform/local/CrossPromo.h"
#include "engine/platform/local/GamesService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// A 540 by 960 scene holding one overlay. The runner is declared before the ads reference because
// that reference is taken from its scene. The ad system is configured before it is initialized,
// and the first step lets the overlay build its objects.
struct Overlay {
    te::SceneRunner run{0.1f};
    te::AdNetwork& ads = run.scene().system<te::AdNetwork>();
    Overlay() {
        te::Screen::setSize(540, 960);
        te::AdNetworkConfig cfg;
        cfg.initDelaySeconds = 0;
        // No ad arrives by itself: a test calls fill() when it wants one.
        cfg.autoFill = false;
        cfg.rewardedSeconds = 3;
        ads.configure(cfg);
        ads.initialize("key");
        run.scene().createObject("overlay").addComponent<te::PlatformOverlay>();
        run.step(1);
    }
    // Walks the tree depth first from each root and keeps the first match. Inactive objects are
    // found too, which the checks for hidden panels rely on.
    te::GameObject& find(const char* name) {
        te::GameObject* go = nullptr;
        std::function<void(te::Transform&)> walk = [&](te::Transform& t) {
            if (!go && t.gameObject().name() == name) go = &t.gameObject();
            for (auto* c : t.children()) walk(*c);
        };
        for (auto* r : run.scene().roots()) walk(r->transform());
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
    std::string text(const char* name) { return find(name).getComponent<te::Text>()->text(); }
    te::UiRect bounds(const char* name) { return te::RectTransform::frameOf(find(name)).screenBounds(); }
};

TEST(PlatformOverlay, TheRewardedPlaceholderCountsDownPaysAndClosesFromItsCloseButton) {
    Overlay o;
    bool paid = false, hidden = false;
    o.ads.onRewardReceived += [&](const std::string&, int) { paid = true; };
    o.ads.onRewardedHidden += [&] { hidden = true; };
    EXPECT_FALSE(o.find("ad placeholder").activeSelf());
    o.ads.loadRewarded("rv");
    o.ads.fill(te::AdFormat::Rewarded);
    o.ads.showRewarded("rv");
    o.run.step(1);
    EXPECT_TRUE(o.find("ad placeholder").activeSelf());
    EXPECT_EQ(o.text("ad title"), "Rewarded video");
    EXPECT_EQ(o.text("ad countdown"), "3");
    // Just past the 3 s set in rewardedSeconds, so the reward is due.
    o.run.runFor(3.1f);
    EXPECT_TRUE(paid);
    EXPECT_EQ(o.text("ad countdown"), "Reward received");
    o.run.tap(o.bounds("ad close").center());
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(o.find("ad placeholder").activeSelf());
}

TEST(PlatformOverlay, TheBannerIsAGreyBarAtTheBottomAndTheLeaderboardListsTopScores) {
    Overlay o;
    o.ads.createBanner("b", te::AdBannerPosition::Bottom, te::Color(0.5f, 0.5f, 0.5f, 1));
    o.ads.fill(te::AdFormat::Banner);
    o.ads.showBanner("b");
    o.run.step(1);
    const te::UiRect bar = o.bounds("ad banner");
    // Screen y grows upwards, so the bottom edge is 0.
    EXPECT_NEAR(bar.min.y, 0, 0.5f);
    EXPECT_NEAR(bar.width(), 540, 0.5f);
    EXPECT_GT(bar.height(), 10);

    auto& gs = te::GamesService::shared();
    // The service is shared by the whole process, so it is closed here and again at the end to
    // keep tests apart.
    gs.close();
    gs.signIn({});
    o.run.step(1);
    gs.reportScore("levels", 12);
    gs.showLeaderboard("levels");
    o.run.step(1);
    EXPECT_TRUE(o.find("leaderboard").activeSelf());
    EXPECT_NE(o.text("leaderboard rows").find("1. Player  12"), std::string::npos);
    o.run.runFor(0.35f);  // a list that has just opened takes no tap at once
    o.run.tap(o.bounds("leaderboard close").center());
    o.run.step(1);
    EXPECT_FALSE(o.find("leaderboard").activeSelf());
    gs.close();
}

TEST(PlatformOverlay, TheCrossPromotionRectangleSitsAtItsPercentPositionTurnedTenDegrees) {
    Overlay o;
    auto& unit = o.run.scene().system<te::CrossPromo>();
    unit.initialize();
    unit.showRect({30, 25, 30, 30, -10});
    o.run.step(1);
    auto& promo = o.find("cross promo");
    ASSERT_TRUE(promo.activeSelf());
    const te::UiFrame f = te::RectTransform::frameOf(promo);
    // The pivot (top-left corner) is 30 % from the left and 25 % from the top.
    const te::Vector2 corner = f.screenPoint({f.rect.min.x, f.rect.max.y});
    // 30 % of 540 is 162. The turn is about this corner, so it does not move it.
    EXPECT_NEAR(corner.x, 540 * 0.30f, 1.0f);
    // 25 % down from the top is 75 % up from the bottom: 720 of 960.
    EXPECT_NEAR(corner.y, 960 * 0.75f, 1.0f);
    // The -10 degrees passed in reads back as 350, because the angle is reported between 0 and
    // 360.
    EXPECT_NEAR(promo.transform().localEulerAngles().z, 350, 0.01f);
    unit.hideRect();
    o.run.step(1);
    EXPECT_FALSE(promo.activeSelf());
}

}  // namespace
