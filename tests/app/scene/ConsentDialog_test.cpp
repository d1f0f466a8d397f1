/*
 * Takes the consent dialog from hidden, through opening, to a saved rejection. Saved preferences
 * are cleared first because an earlier answer would count as already given. The dialog is built
 * while its host object is inactive, then the object is switched on and stepped before the window
 * is looked up.
 */
#include "app/scene/ConsentDialog.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "services/Custom_GDPR.h"

using namespace tessera;

TEST(ConsentDialog, OpensByItselfInTheRegionAndTheAnswerIsSaved) {
    te::PlayerPrefs::deleteAll();
    te::SceneRunner r(0.05f);
    auto& go = r.scene().createObject("Services");
    go.setActive(false);
    auto& gdpr = go.addComponent<Custom_GDPR>();
    tessera::buildConsentDialog(r.scene(), gdpr);
    go.setActive(true);
    r.step();
    te::GameObject* window =
        r.scene().find("ConsentCanvas")->transform().find("ConsentWindow")
            ? &r.scene().find("ConsentCanvas")->transform().find("ConsentWindow")->gameObject()
            : nullptr;
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->activeSelf());

    gdpr.CheckForDialog(true);  // the ad network says consent rules apply, and no answer is saved
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(gdpr.privacyButton->gameObject().activeSelf());
    EXPECT_TRUE(gdpr.acceptBtn->activeSelf()) << "both toggles on: accept is offered";

    // One toggle off is enough to swap accept for reject.
    gdpr.analyticsToggle->setIsOn(false);
    EXPECT_FALSE(gdpr.acceptBtn->activeSelf());
    ASSERT_TRUE(gdpr.rejectBtn->activeSelf());
    gdpr.rejectBtn->getComponent<te::Button>()->click();
    r.runFor(0.3f);
    EXPECT_EQ(Custom_GDPR::GDPR_FLAG, 0);
    // The default of -1 keeps a missing key from passing as a saved 0.
    EXPECT_EQ(te::PlayerPrefs::getInt("GDPR_FLAG", -1), 0);
    EXPECT_FALSE(window->activeSelf());
}
