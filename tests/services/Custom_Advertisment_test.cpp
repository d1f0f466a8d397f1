/*
 * Runs the ad wrapper against a scripted ad network on a simulated clock. A test builds an
 * AdStack, moves time forward so the wrapper sends its own requests, then plays the network's part
 * with fill, fail, payOut, click and close, and checks request counts, static pacing fields,
 * reward events or native dialogs. The wrapper keeps much of its state in static members and saved
 * preferences, so a CleanState is the first object in each test. Order matters: a request has to
 * go out before the network can fill it, and a fill has to precede a show.
 */
#include "services/Custom_Advertisment.h"

#include <gtest/gtest.h>

#include "AdStackFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/NativeDialogs.h"

using namespace tessera;

namespace {

using services_test::AdStack;
using services_test::events;
using te::AdFormat;
using te::ConsentDialogState;
using RT = Custom_Advertisment::REWARD_TYPE;

TEST(Custom_Advertisment, PreloadsRewardedAtOnceAgainAfterFourThenEveryEight) {
    // Declared before the stack, so it is constructed first and destroyed last. The saved consent
    // goes between the two: after the clean start and before the stack that has to find it.
    services_test::CleanState clean;
    // Consent known from a previous launch, network ready at once: every fetch reaches it.
    te::PlayerPrefs::setInt("GDPR_FLAG", 1);
    AdStack stack(ConsentDialogState::DoesNotApply);
    // The delay is changed on a stack that is already built, so the edited config is handed to the
    // network again by the next line.
    stack.mediation->networkConfig.initDelaySeconds = 0;
    stack.network().configure(stack.mediation->networkConfig);
    // t is an absolute clock reading, not a duration, so calls must go in ascending order; an
    // earlier t cannot turn the clock back.
    auto countAt = [&](float t, AdFormat f) {
        stack.run.runUntil([&] { return te::Time::time() >= t; }, 100);
        return stack.requests(f);
    };
    // The start-up fetches are taken as a baseline instead of a fixed number. From there one
    // request is added at 4 s, one at 4 + 8 = 12 s and one at 12 + 8 = 20 s, each bracketed by
    // readings 0.1 s around the mark or just after it.
    const int r0 = countAt(0.35f, AdFormat::Rewarded);
    EXPECT_EQ(countAt(3.9f, AdFormat::Rewarded), r0);
    EXPECT_EQ(countAt(4.1f, AdFormat::Rewarded), r0 + 1);
    EXPECT_EQ(countAt(11.9f, AdFormat::Rewarded), r0 + 1);
    EXPECT_EQ(countAt(12.1f, AdFormat::Rewarded), r0 + 2);
    EXPECT_EQ(countAt(20.1f, AdFormat::Rewarded), r0 + 3);
}

TEST(Custom_Advertisment, PreloadsInterstitialsFromEightSecondsEveryTen) {
    services_test::CleanState clean;
    te::PlayerPrefs::setInt("GDPR_FLAG", 1);
    AdStack other(ConsentDialogState::DoesNotApply);
    auto countOther = [&](float t) {
        other.run.runUntil([&] { return te::Time::time() >= t; }, 100);
        return other.requests(AdFormat::Interstitial);
    };
    // No baseline is needed here, because nothing is requested before 8 s. The second request
    // falls at 8 + 10 = 18 s.
    EXPECT_EQ(countOther(7.9f), 0);
    EXPECT_EQ(countOther(8.1f), 1);
    EXPECT_EQ(countOther(17.9f), 1);
    EXPECT_EQ(countOther(18.1f), 2);
}

TEST(Custom_Advertisment, ACompletedRewardedVideoPaysItsRequestersAndPushesPacingBack) {
    services_test::CleanState clean;
    AdStack stack(ConsentDialogState::DoesNotApply);
    // This second lets the network become ready and the first rewarded request go out, which the
    // fill in the loop then answers.
    stack.run.runFor(1);
    std::vector<RT> paid;
    // Two requesters of the same type both act; one of another type does not.
    for (RT mine : {RT::CHARACTER_EARN, RT::CHARACTER_EARN, RT::THEME_EARN})
        Custom_Advertisment::a_onRewardVideoComplete += [&paid, mine] {
            // The completion event reaches all three handlers, and each one compares the current
            // rewardType with its own type. The THEME_EARN handler therefore stays silent, and two
            // rounds with two matching handlers give the four entries expected below.
            if (Custom_Advertisment::instance->rewardType == mine) paid.push_back(mine);
        };
    // Both values start away from their expected results, so the change shows: the counter goes
    // from 1 to 0 and the timer from 20 to -40.
    Custom_Advertisment::ad_counter = 1;
    Custom_Advertisment::ad_timer = 20;

    for (int round = 0; round < 2; ++round) {
        stack.network().fill(AdFormat::Rewarded);
        // An ASSERT, because the rest of the round means nothing without a loaded video.
        ASSERT_TRUE(stack.ads->isRewardVideoAvailable(false));
        stack.ads->Show_Reward_Video(RT::CHARACTER_EARN);
        EXPECT_TRUE(Custom_Advertisment::isAdPlaying);
        // Earning the reward and closing the video are separate network callbacks. The playing
        // flag has to survive the first and drop only on the second.
        stack.network().payOut();
        EXPECT_TRUE(Custom_Advertisment::isAdPlaying) << "until the video closes";
        stack.network().close();
        EXPECT_FALSE(Custom_Advertisment::isAdPlaying);
        stack.run.runFor(0.3f);  // the wrapper asks for the next video
    }
    EXPECT_EQ(paid, (std::vector<RT>{RT::CHARACTER_EARN, RT::CHARACTER_EARN, RT::CHARACTER_EARN,
                                     RT::CHARACTER_EARN}));
    EXPECT_FLOAT_EQ(Custom_Advertisment::ad_timer, -40);
    EXPECT_EQ(Custom_Advertisment::ad_counter, 0);
    EXPECT_FALSE(stack.ads->isIntersitialAllowed);
}

TEST(Custom_Advertisment, AVideoClosedEarlyChangesNothing) {
    services_test::CleanState clean;
    AdStack stack(ConsentDialogState::DoesNotApply);
    stack.run.runFor(1);
    // One counter serves both events, so a zero at the end proves that neither the complete nor
    // the incomplete event was raised.
    int outcomes = 0;
    Custom_Advertisment::a_onRewardVideoComplete += [&] { ++outcomes; };
    Custom_Advertisment::a_onRewardVideoInComplete += [&] { ++outcomes; };
    stack.network().fill(AdFormat::Rewarded);
    stack.ads->Show_Reward_Video(RT::BOOSTERS);
    stack.run.runFor(1);
    // Closing without a preceding payOut is what makes this video count as closed early.
    stack.network().close();
    EXPECT_EQ(outcomes, 0);
    EXPECT_TRUE(stack.ads->isIntersitialAllowed);
    EXPECT_EQ(Custom_Advertisment::ad_timer, 0);
}

TEST(Custom_Advertisment, ARewardedLoadFailureIsRetriedAfterTwoSeconds) {
    services_test::CleanState clean;
    AdStack stack(ConsentDialogState::DoesNotApply);
    int failures = 0;
    Custom_Advertisment::a_onRewardVideoFailed += [&] { ++failures; };
    stack.run.runFor(1.0f);  // past the initial fetches; the next periodic one is at 4 s
    stack.network().fail(AdFormat::Rewarded);
    // The failure event is raised inside the fail call itself, as no step runs in between.
    EXPECT_EQ(failures, 1);
    const int before = stack.requests(AdFormat::Rewarded);
    // The failure comes at about 1 s, so this run ends near 2.9 s and the next near 3.1 s. Both
    // lie before the periodic fetch at 4 s, which leaves the retry as the only source of the extra
    // request.
    stack.run.runFor(1.9f);
    EXPECT_EQ(stack.requests(AdFormat::Rewarded), before);
    stack.run.runFor(0.2f);
    EXPECT_EQ(stack.requests(AdFormat::Rewarded), before + 1);
}

TEST(Custom_Advertisment, ThePlayTimeClockCountsRealTimeDuringPlayOnly) {
    services_test::CleanState clean;
    AdStack stack(ConsentDialogState::DoesNotApply);
    // Half speed separates the two clocks: two seconds of play would add only about 1.0 if the
    // timer followed scaled time, well outside the 0.11 tolerance.
    te::Time::setTimeScale(0.5f);
    stack.run.runFor(3);  // menus
    EXPECT_EQ(Custom_Advertisment::ad_timer, 0);
    Custom_Advertisment::isGamePlaying = true;
    stack.run.runFor(2);
    EXPECT_NEAR(Custom_Advertisment::ad_timer, 2.0f, 0.11f);
    Custom_Advertisment::isGamePlaying = false;
    stack.run.runFor(5);
    EXPECT_NEAR(Custom_Advertisment::ad_timer, 2.0f, 0.11f);
    // Put back to normal so that half speed does not carry over into tests that run afterwards.
    te::Time::setTimeScale(1);
}

TEST(Custom_Advertisment, ReportsAdImpressionsAndClicksToAttributionThenAnalytics) {
    services_test::CleanState clean;
    AdStack stack(ConsentDialogState::DoesNotApply);
    stack.run.runFor(1);
    // Drops whatever start-up recorded, so the expected list can begin with the banner.
    services_test::clearEvents();
    stack.ads->Load_Banner(Custom_Advertisment::BANNER_POSITION::BOTTOM);
    // A banner counts as displayed as soon as it is filled; the other two formats need a Show call
    // first.
    stack.network().fill(AdFormat::Banner);
    stack.network().click();
    // Fetched by hand because the first periodic interstitial request is not due until 8 s. The
    // rewarded video below needs no such call, since the wrapper has already asked for one during
    // start-up.
    stack.ads->Fetch_Interstitial();
    stack.network().fill(AdFormat::Interstitial);
    stack.ads->Show_Interstitial();
    stack.network().click();
    stack.network().close();
    stack.network().fill(AdFormat::Rewarded);
    stack.ads->Show_Reward_Video(RT::CONTINUE);
    stack.network().click();
    // The comparison covers order as well as content: three formats, displayed then clicked, with
    // attribution before analytics each time, make twelve entries.
    EXPECT_EQ(events(), (std::vector<std::string>{
                            "attribution af_Banner_Displayed key=",
                            "analytics fb_Banner_Displayed",
                            "attribution af_Banner_Clicked key=",
                            "analytics fb_Banner_Clicked",
                            "attribution af_Interstitial_Displayed key=",
                            "analytics fb_Interstitial_Displayed",
                            "attribution af_Interstitial_Clicked key=",
                            "analytics fb_Interstitial_Clicked",
                            "attribution af_RewardVideo_Displayed key=",
                            "analytics fb_RewardVideo_Displayed",
                            "attribution af_RewardVideo_Clicked key=",
                            "analytics fb_RewardVideo_Clicked",
                        }));
}

// A requester as every reward screen runs it: show when ready, else wait and try again.
struct Requester : te::Component {
    int shown = 0;
    // Also serves as the callback of its own wait, so a video that arrives is checked for again
    // before it is shown, and a failed check would start a new wait.
    void Press() {
        auto* ads = Custom_Advertisment::instance;
        if (ads->isRewardVideoAvailable(false)) {
            ++shown;
            ads->Show_Reward_Video(RT::OFFLINE_EARN);
            return;
        }
        // The wait runs as a routine of this component, which ties it to the screen object:
        // deactivating the object ends the wait.
        startRoutine(Custom_Advertisment::WaitForRewardVideo([this] { Press(); }));
    }
};

TEST(Custom_Advertisment, WithoutConsentARequesterEndsInTheTwentySecondWaitAndTheAlert) {
    services_test::CleanState clean;
    AdStack stack(ConsentDialogState::Applies);  // the dialog is never answered
    auto& req = stack.run.scene().createObject("screen").addComponent<Requester>();
    stack.run.runFor(1);
    req.Press();
    EXPECT_TRUE(te::NativeDialogs::isBusyIndicatorShown());
    // The wait is 19.8 s old after this run and 20.2 s old after the next, so the two sets of
    // checks stand on either side of the twenty-second limit.
    stack.run.runFor(19.8f);
    EXPECT_TRUE(te::NativeDialogs::isBusyIndicatorShown());
    EXPECT_FALSE(te::NativeDialogs::isAlertShown());
    stack.run.runFor(0.4f);
    EXPECT_FALSE(te::NativeDialogs::isBusyIndicatorShown());
    // An ASSERT, since the lines below dereference the current alert.
    ASSERT_TRUE(te::NativeDialogs::isAlertShown());
    EXPECT_EQ(te::NativeDialogs::currentAlert()->title, "Sorry, video not available right now");
    EXPECT_EQ(te::NativeDialogs::currentAlert()->message, "");
    ASSERT_EQ(te::NativeDialogs::currentAlert()->buttons.size(), 1u);
    EXPECT_EQ(te::NativeDialogs::currentAlert()->buttons[0].label, "OK");
    EXPECT_TRUE(te::NativeDialogs::pressAlertButton(0));
    EXPECT_EQ(req.shown, 0);
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
        EXPECT_EQ(stack.requests(f), 0);
}

TEST(Custom_Advertisment, AVideoArrivingDuringTheWaitIsShownAtOnce) {
    services_test::CleanState clean;
    AdStack stack(ConsentDialogState::DoesNotApply);
    auto& req = stack.run.scene().createObject("screen").addComponent<Requester>();
    stack.run.runFor(1);
    req.Press();
    stack.run.runFor(5);
    EXPECT_TRUE(te::NativeDialogs::isBusyIndicatorShown());
    stack.network().fill(AdFormat::Rewarded);
    // A single step is enough for the waiting routine to notice the video, drop the indicator and
    // call Press again.
    stack.run.step(1);
    EXPECT_FALSE(te::NativeDialogs::isBusyIndicatorShown());
    EXPECT_EQ(req.shown, 1);
    EXPECT_EQ(Custom_Advertisment::instance->rewardType, RT::OFFLINE_EARN);
    // Brings the time since the press to about 25 s, past the limit, so an alert left over from
    // the finished wait would have appeared by now.
    stack.run.runFor(20);
    EXPECT_FALSE(te::NativeDialogs::isAlertShown());
}

TEST(Custom_Advertisment, ClosingTheRequestingScreenDuringTheWaitTakesTheBusyIndicatorAway) {
    services_test::CleanState clean;
    AdStack stack(ConsentDialogState::Applies);
    auto& req = stack.run.scene().createObject("screen").addComponent<Requester>();
    stack.run.runFor(1);
    req.Press();
    stack.run.runFor(2);
    ASSERT_TRUE(te::NativeDialogs::isBusyIndicatorShown());
    // Deactivation stops the routine from outside, before it reaches its own end, and the
    // indicator must still be taken down.
    req.gameObject().setActive(false);
    stack.run.step(1);
    EXPECT_FALSE(te::NativeDialogs::isBusyIndicatorShown());
    // About 27 s after the press, a wait that had outlived its screen would already have raised
    // the alert.
    stack.run.runFor(25);
    EXPECT_FALSE(te::NativeDialogs::isAlertShown()) << "the wait ended with its screen";
}

}  // namespace
