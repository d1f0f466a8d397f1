/*
 * Follows the consent flow from the region state through the dialog or the automatic answer to the
 * saved flag, the network's consent value and the first ad requests. The same answer is held in
 * the preference, in static copies in two classes and in the network, and the tests check that
 * these agree. Ad loading waits for an answer of either kind, not for acceptance. The last test
 * leaves the ad stack out and covers the dialog's toggles and buttons alone.
 */
#include "services/Custom_GDPR.h"

#include <gtest/gtest.h>

#include "AdStackFixture.h"
#include "engine/ui/Toggle.h"

using namespace tessera;

namespace {

using services_test::AdStack;
using te::AdFormat;
using te::ConsentDialogState;

TEST(Custom_GDPR, FirstLaunchInTheRegionOpensTheDialogAndNothingLoadsUntilTheAnswer) {
    struct Case {
        const char* name;
        bool accept;
        int flag;
    };
    // Both answers unlock loading; they differ only in the flag and in the consent passed to the
    // network.
    for (const Case& c : {Case{"accept", true, 1}, Case{"reject still lets ads load", false, 0}}) {
        SCOPED_TRACE(c.name);
        services_test::CleanState clean;
        AdStack stack(ConsentDialogState::Applies);
        int bannerActions = 0;
        stack.ads->dealyBannerLoadAction += [&] { ++bannerActions; };
        // The checks at 0.3 s and 0.7 s bracket the moment when the network becomes ready, which
        // is what opens the dialog.
        stack.run.runFor(0.3f);
        EXPECT_FALSE(stack.dialog->activeSelf());
        stack.run.runFor(0.4f);
        EXPECT_TRUE(stack.dialog->activeSelf()) << "opens by itself once the network is ready";
        EXPECT_TRUE(stack.privacy->gameObject().activeSelf());
        EXPECT_TRUE(Custom_GDPR::isEuropeRegion);

        // With an answer in place, rewarded fetches would fall due at 4, 12, 20 and 28 s in this
        // span, so zero requests shows that the periodic fetches are held back too, not just the
        // direct calls below.
        stack.run.runFor(30);
        stack.ads->Load_Banner(Custom_Advertisment::BANNER_POSITION::BOTTOM);
        stack.mediation->Load_Banner(Custom_AdMediation::Position::BOTTOM);
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
            EXPECT_EQ(stack.requests(f), 0);
        EXPECT_FALSE(stack.ads->isRewardVideoAvailable(false));
        EXPECT_FALSE(stack.ads->isInterstitialAvailable());

        // The conditional only selects which call to make. No step follows, so every effect
        // checked below happens inside that call.
        c.accept ? stack.gdpr->GDPR_Accept() : stack.gdpr->GDPR_Reject();
        EXPECT_EQ(Custom_GDPR::GDPR_FLAG, c.flag);
        EXPECT_EQ(Custom_Advertisment::AD_GDPR_FLAG, c.flag);
        EXPECT_EQ(te::PlayerPrefs::getInt("GDPR_FLAG"), c.flag);
        EXPECT_EQ(stack.network().hasUserConsent(), c.accept);
        EXPECT_EQ(bannerActions, 1);
        EXPECT_EQ(stack.requests(AdFormat::Rewarded), 1);
        // A second answer is no longer the first: no more banner action, no extra fetch.
        stack.gdpr->GDPR_Accept();
        EXPECT_EQ(bannerActions, 1);
        EXPECT_EQ(stack.requests(AdFormat::Rewarded), 1);
    }
}

TEST(Custom_GDPR, OutsideTheRegionConsentIsAcceptedWithoutADialog) {
    // An undetermined region is handled like one where consent rules do not apply.
    for (ConsentDialogState state : {ConsentDialogState::DoesNotApply, ConsentDialogState::Unknown}) {
        SCOPED_TRACE(static_cast<int>(state));
        services_test::CleanState clean;
        AdStack stack(state);
        stack.run.runFor(0.7f);
        EXPECT_FALSE(stack.dialog->activeSelf());
        EXPECT_FALSE(stack.privacy->gameObject().activeSelf());
        // The default of 2 is neither answer, so a missing key cannot pass for a saved one.
        EXPECT_EQ(te::PlayerPrefs::getInt("GDPR_FLAG", 2), 1);
        EXPECT_EQ(stack.network().hasUserConsent(), true);
        EXPECT_GE(stack.requests(AdFormat::Rewarded), 1);
    }
}

TEST(Custom_GDPR, ASavedAnswerInTheRegionStandsAndKeepsTheButtonToReopen) {
    services_test::CleanState clean;
    // A saved 0 is a rejection but still an answer: the dialog stays closed and rewarded ads are
    // requested.
    te::PlayerPrefs::setInt("GDPR_FLAG", 0);
    AdStack stack(ConsentDialogState::Applies);
    // Read before any time has run, so the saved value is already in place once the stack is
    // built.
    EXPECT_EQ(Custom_Advertisment::AD_GDPR_FLAG, 0);
    stack.run.runFor(0.7f);
    EXPECT_FALSE(stack.dialog->activeSelf());
    EXPECT_TRUE(stack.privacy->gameObject().activeSelf());
    EXPECT_EQ(Custom_GDPR::GDPR_FLAG, 0);
    EXPECT_GE(stack.requests(AdFormat::Rewarded), 1);
}

TEST(Custom_GDPR, TurningEitherToggleOffReplacesAcceptByReject) {
    services_test::CleanState clean;
    te::PlayerPrefs::setInt("isAdvertisment_Flag", 0);
    te::SceneRunner run(0.1f);
    te::Scene& s = run.scene();
    auto* analytics = &s.createObject("analytics").addComponent<te::Toggle>();
    auto* advertising = &s.createObject("advertising").addComponent<te::Toggle>();
    auto* accept = &s.createObject("accept");
    auto* reject = &s.createObject("reject");
    auto& go = s.createObject("gdpr");
    // Kept inactive until the toggles and buttons are assigned, so that the component finds them
    // when it starts.
    go.setActive(false);
    auto& gdpr = go.addComponent<Custom_GDPR>();
    gdpr.analyticsToggle = analytics;
    gdpr.advertismentToggle = advertising;
    gdpr.acceptBtn = accept;
    gdpr.rejectBtn = reject;
    go.setActive(true);
    run.step(1);
    // Nothing was saved for analytics, which therefore defaults to on. Advertising was saved as 0,
    // and one toggle off is enough to swap the buttons.
    EXPECT_TRUE(analytics->isOn());
    EXPECT_FALSE(advertising->isOn());
    EXPECT_FALSE(accept->activeSelf());
    EXPECT_TRUE(reject->activeSelf());

    // The toggle's change handler runs at once: the buttons and the saved flag are checked without
    // another step.
    advertising->setIsOn(true);
    EXPECT_TRUE(accept->activeSelf());
    EXPECT_FALSE(reject->activeSelf());
    EXPECT_EQ(te::PlayerPrefs::getInt("isAdvertisment_Flag"), 1);
    analytics->setIsOn(false);
    EXPECT_FALSE(accept->activeSelf());
    EXPECT_TRUE(reject->activeSelf());
    EXPECT_EQ(te::PlayerPrefs::getInt("isAnalytics_Flag"), 0);
}

}  // namespace
