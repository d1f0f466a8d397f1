/*
 * Checks the mediation component against the scripted network: identifiers, the start-up
 * announcement, banner loading, the next rewarded request and the callbacks to the game. Each test
 * creates a CleanState before its AdStack, runs past the network's 0.5 s start-up and then answers
 * requests by hand. The banner and rewarded video callbacks are static members, while
 * onSdkInitialized belongs to the one component.
 */
#include "services/Custom_AdMediation.h"

#include <gtest/gtest.h>

#include "AdStackFixture.h"

using namespace tessera;

namespace {

using services_test::AdStack;
using te::AdFormat;
using te::ConsentDialogState;

TEST(Custom_AdMediation, UsesTheChosenIdentifiersWithBlanksRemovedAndAnnouncesInitialisationOnce) {
    services_test::CleanState clean;
    AdStack stack(ConsentDialogState::DoesNotApply);
    int announced = 0;
    // Adding the handler after the scene is built is early enough, because initialisation takes
    // 0.5 s. Running for 2 s leaves time for a second announcement to be noticed.
    stack.mediation->onSdkInitialized += [&] { ++announced; };
    stack.run.runFor(2);
    EXPECT_EQ(stack.mediation->activeBannerID, "banner");
    EXPECT_EQ(stack.mediation->activeInterstitialID, "interstitial");
    EXPECT_EQ(stack.mediation->activeRewardID, "rewarded");
    EXPECT_EQ(stack.network().sdkKey(), "sdk-key");
    EXPECT_EQ(announced, 1);
    // The test asks for no video itself, so the request answered here was made by the component
    // during start-up.
    stack.network().fill(AdFormat::Rewarded);
    EXPECT_TRUE(stack.network().isRewardedReady("rewarded"));
    EXPECT_TRUE(stack.mediation->isRewardVideoAvailable());
}

TEST(Custom_AdMediation, TheBannerLoadsOnceIsShownWhenLoadedAndCanBeRetriedAfterAFailure) {
    services_test::CleanState clean;
    AdStack stack(ConsentDialogState::DoesNotApply);
    int failed = 0;
    Custom_AdMediation::onBannerFailed += [&] { ++failed; };
    stack.run.runFor(1);
    auto* m = stack.mediation;
    m->Load_Banner(Custom_AdMediation::Position::BOTTOM);
    stack.network().fail(AdFormat::Banner);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(m->isBannerLoaded);
    // The failure left isBannerLoaded false, so this call sends a second request instead of being
    // ignored.
    m->Load_Banner(Custom_AdMediation::Position::BOTTOM);
    stack.network().fill(AdFormat::Banner);
    ASSERT_TRUE(stack.network().banner().has_value());
    EXPECT_TRUE(m->isBannerLoaded);
    EXPECT_TRUE(stack.network().banner()->visible);
    EXPECT_EQ(stack.network().banner()->background, te::Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Once a banner is loaded, another call changes nothing. The count stays at two, one failed
    // and one filled request, and the banner stays at the bottom.
    m->Load_Banner(Custom_AdMediation::Position::TOP);
    EXPECT_EQ(stack.requests(AdFormat::Banner), 2);
    EXPECT_EQ(stack.network().banner()->position, te::AdBannerPosition::Bottom);
}

TEST(Custom_AdMediation, ANewRewardedVideoIsRequestedTwoTenthsOfASecondAfterOneCloses) {
    services_test::CleanState clean;
    AdStack stack(ConsentDialogState::DoesNotApply);
    stack.run.runFor(1);
    stack.network().fill(AdFormat::Rewarded);
    stack.mediation->Show_Reward_Video();
    stack.network().close();
    // The count is taken right after the close, before any frame runs. The two looks that follow
    // come at 0.1 s and at about 0.25 s, on either side of the 0.2 s delay.
    const int before = stack.requests(AdFormat::Rewarded);
    stack.run.runFor(0.1f);
    EXPECT_EQ(stack.requests(AdFormat::Rewarded), before);
    stack.run.runFor(0.15f);
    EXPECT_EQ(stack.requests(AdFormat::Rewarded), before + 1);
    EXPECT_TRUE(stack.network().isLoading(AdFormat::Rewarded));
}

TEST(Custom_AdMediation, RaisesTheGameCallbacksForTheNetworkEventsOfARewardedVideo) {
    services_test::CleanState clean;
    AdStack stack(ConsentDialogState::DoesNotApply);
    std::vector<std::string> seen;
    Custom_AdMediation::onRewardVideoDisplayed += [&] { seen.push_back("displayed"); };
    Custom_AdMediation::onRewardVideoClicked += [&] { seen.push_back("clicked"); };
    Custom_AdMediation::onRewardVideoComplete += [&] { seen.push_back("complete"); };
    Custom_AdMediation::onRewardVideoClosed += [&] { seen.push_back("closed"); };
    Custom_AdMediation::onRewardVideoInComplete += [&] { seen.push_back("incomplete"); };
    stack.run.runFor(1);
    stack.network().fill(AdFormat::Rewarded);
    stack.mediation->Show_Reward_Video();
    stack.network().click();
    stack.network().payOut();
    stack.network().close();
    // The reward is paid out before the close, so closing raises "closed" and no "incomplete".
    // Comparing the whole list also fixes the order of the callbacks.
    EXPECT_EQ(seen, (std::vector<std::string>{"displayed", "clicked", "complete", "closed"}));
}

}  // namespace
