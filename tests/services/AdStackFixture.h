/*
 * Puts the consent, mediation and advertisement components on one object and activates it last,
 * when identifiers and network settings are in place. The network needs 0.5 s to start, so a test
 * runs some frames first and then plays the network's part through network().
 */
#pragma once
// The consent and ad components on one scene, over a scripted local ad network.
#include "ServicesFixture.h"
#include "engine/platform/local/AdNetwork.h"
#include "engine/ui/Button.h"
#include "services/Custom_AdMediation.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_GDPR.h"

namespace services_test {

using namespace tessera;

struct AdStack {
    te::SceneRunner run{0.1f};
    Custom_GDPR* gdpr = nullptr;
    Custom_AdMediation* mediation = nullptr;
    Custom_Advertisment* ads = nullptr;
    te::GameObject* dialog = nullptr;
    te::Button* privacy = nullptr;

    /// Builds the scene; `consent` is what the network reports at initialisation.
    explicit AdStack(te::ConsentDialogState consent, bool autoFill = false) {
        te::Scene& s = run.scene();
        dialog = &s.createObject("consent dialog");
        dialog->setActive(false);
        privacy = &s.createObject("privacy").addComponent<te::Button>();
        // The handler copies the dialog pointer and does not refer back to this AdStack.
        privacy->onClick += [d = dialog] { d->setActive(true); };

        auto& services = s.createObject("services");
        services.setActive(false);  // fields first, then Awake, as the scene builder does
        gdpr = &services.addComponent<Custom_GDPR>();
        gdpr->privacyButton = privacy;
        mediation = &services.addComponent<Custom_AdMediation>();
        // The blanks inside the identifiers are there on purpose, since a test expects them to be
        // removed before use.
        mediation->_ID_CONTAINER_ANDROID = {{"test", "sdk-key", " ban ner ", "inter stitial", " reward ed "}};
        te::AdNetworkConfig cfg;
        cfg.initDelaySeconds = 0.5f;
        cfg.consentState = consent;
        // With this off, a request stays open until the test answers it, for example with fill or
        // fail.
        cfg.autoFill = autoFill;
        cfg.rewarded = {1.0f, 1.0f};
        cfg.interstitial = {1.0f, 1.0f};
        cfg.banner = {1.0f, 1.0f};
        cfg.rewardedSeconds = 3;
        mediation->networkConfig = cfg;
        ads = &services.addComponent<Custom_Advertisment>();
        services.setActive(true);
    }
    te::AdNetwork& network() { return run.scene().system<te::AdNetwork>(); }
    int requests(te::AdFormat f) { return network().loadRequests(f); }
};

}  // namespace services_test
