/*
 * Builds the widgets of a consent dialog on a canvas of its own and hands them to Custom_GDPR,
 * which takes the player's answer. Two helpers make the flat buttons and the animated toggles, and
 * buildConsentDialog lays them out in a window that starts switched off. The privacy button
 * switches that window on; either answer button first calls Custom_GDPR and then closes the window
 * through Velo_Events. The pointers are filled in during the build, so Custom_GDPR must not wake
 * before the build has finished.
 */
#include "app/scene/ConsentDialog.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetBuilder.h"
#include "services/Custom_GDPR.h"
#include "services/Custom_ID.h"
#include "ui/ToggleAnimation.h"
#include "ui/Velo_Events.h"
#include "ui/openURL.h"

namespace tessera {

namespace {

const te::Color kPanel{0.98f, 0.98f, 1.0f, 1};
const te::Color kInk{0.16f, 0.17f, 0.24f, 1};
const te::Color kAccent{1.0f, 0.54f, 0.24f, 1};

constexpr te::Vector2 kCenter{0.5f, 0.5f};

// The dialog keeps a look of its own, apart from the game's: flat buttons without sound or tap.
te::Button& button(const te::WidgetBuilder& ui, te::GameObject& parent, const char* name,
                   const std::string& text, te::Vector2 pos) {
    auto& go = ui.node(name, parent, kCenter, {300, 78}, pos);
    ui.image(go, nullptr, kAccent, true);
    auto& b = go.addComponent<te::Button>();
    ui.labelAt("label", go, kCenter, {300, 78}, {0, 0}, text, 32, te::Color::white());
    return b;
}

// One row: the text on the left, the box with its check mark on the right. The Toggle sits on the
// box and not on the row, and the caller gets that Toggle back to pass it on to Custom_GDPR.
te::Toggle& toggle(const te::WidgetBuilder& ui, te::GameObject& parent, const std::string& text,
                   te::Vector2 pos) {
    auto& row = ui.node("toggleRow", parent, kCenter, {400, 60}, pos);
    ui.label(ui.node("label", row, kCenter, {300, 60}, {-40, 0}), text, 28, kInk, te::TextAlign::Left);
    auto& box = ui.node("toggle", row, kCenter, {52, 52}, {170, 0});
    auto& boxImage = ui.image(box, nullptr, te::Color(0.85f, 0.86f, 0.9f, 1), true);
    auto& t = box.addComponent<te::Toggle>();
    auto& mark = ui.image(ui.node("check", box, kCenter, {34, 34}), nullptr, kAccent, false);
    t.setGraphic(&mark);
    // The box warms up while the toggle is on: its animation runs forwards on, backwards off.
    auto& anim = box.addComponent<ToggleAnimation>();
    te::Image* img = &boxImage;
    // setAutoKill(false) keeps the tween once it has reached its end, because the same one has to
    // run again, in either direction, at later changes. The raw img pointer holds because the
    // image and the animation that owns the tween sit on the same box.
    anim.targetDT = te::Tween::to(
                        img, [img] { return img->color; }, [img](te::Color c) { img->color = c; },
                        te::Color(1.0f, 0.86f, 0.74f, 1), 0.2f)
                        .from(te::Color(0.85f, 0.86f, 0.9f, 1))
                        .setAutoKill(false);
    anim.targetDT.pause();
    anim.toggle = &t;
    return t;
}

}  // namespace

void buildConsentDialog(te::Scene& scene, Custom_GDPR& gdpr, const UiSceneData::Texts& texts) {
    auto& canvasGo = scene.createObject("ConsentCanvas");
    canvasGo.addComponent<te::Canvas>().sortOrder = 800;

    const te::WidgetBuilder ui(scene);
    // The privacy button: shown only inside the consent region, it reopens the dialog.
    auto& privacyGo = ui.node("privacyButton", canvasGo, {1, 1}, {64, 64}, {-48, -150});
    ui.image(privacyGo, nullptr, te::Color(1, 1, 1, 0.85f), true);
    auto& privacy = privacyGo.addComponent<te::Button>();
    ui.labelAt("label", privacyGo, kCenter, {64, 64}, {0, 0}, "i", 36, kInk);
    privacyGo.setActive(false);

    auto& windowGo = ui.fill("ConsentWindow", canvasGo);
    windowGo.setActive(false);
    ui.image(windowGo, nullptr, te::Color(0, 0, 0, 0.55f), true);  // blocks the game behind it
    auto& window = windowGo.addComponent<Velo_Events>();
    window.disableTime = 0.1f;
    auto& panel = ui.node("panel", windowGo, kCenter, {460, 560}, {0, 0});
    ui.image(panel, nullptr, kPanel, true);
    ui.labelAt("label", panel, kCenter, {420, 60}, {0, 220}, texts.consentTitle, 40, kInk);
    ui.labelAt("label", panel, kCenter, {400, 150}, {0, 110}, texts.consentBody, 24, kInk);
    auto& ads = toggle(ui, panel, texts.consentAds, {0, 10});
    auto& analytics = toggle(ui, panel, texts.consentAnalytics, {0, -60});
    // Accept and reject are built on the very same spot, so they cover each other if both are
    // active. gdpr gets both objects below and can switch either one.
    auto& accept = button(ui, panel, "acceptBtn", texts.accept, {0, -160});
    auto& reject = button(ui, panel, "rejectBtn", texts.consentContinue, {0, -160});
    reject.gameObject().getComponent<te::Image>()->color = kInk;
    // The privacy policy, under the buttons.
    auto& policyGo = ui.node("privacyPolicy", panel, kCenter, {420, 44}, {0, -240});
    // The picture is fully transparent but still takes touches, which gives the text link a hit
    // area of 420 by 44.
    ui.image(policyGo, nullptr, te::Color(1, 1, 1, 0), true);
    auto& policy = policyGo.addComponent<te::Button>();
    ui.labelAt("label", policyGo, kCenter, {420, 44}, {0, 0}, texts.privacyPolicy, 22, kAccent);
    // The link is set up while its object is off, so openURL has its URL and its button before it
    // can wake.
    policyGo.setActive(false);
    auto& link = policyGo.addComponent<openURL>();
    link.URL = Custom_ID::privacyPolicyLink;
    link.button = &policy;
    policyGo.setActive(true);

    gdpr.privacyButton = &privacy;
    gdpr.advertismentToggle = &ads;
    gdpr.analyticsToggle = &analytics;
    gdpr.acceptBtn = &accept.gameObject();
    gdpr.rejectBtn = &reject.gameObject();

    // The click handlers outlive this function, so they hold Refs and look them up at each click;
    // a window or manager that has gone turns its part of the click into nothing.
    te::Ref<Velo_Events> w(&window);
    privacy.onClick += [w] {
        if (Velo_Events* e = w.get()) e->gameObject().setActive(true);
    };
    te::Ref<Custom_GDPR> g(&gdpr);
    // The answer is given before the window starts to close. The two checks are separate, so the
    // window still closes when the manager has gone.
    accept.onClick += [g, w] {
        if (Custom_GDPR* c = g.get()) c->GDPR_Accept();
        if (Velo_Events* e = w.get()) e->CustomDisable();
    };
    reject.onClick += [g, w] {
        if (Custom_GDPR* c = g.get()) c->GDPR_Reject();
        if (Velo_Events* e = w.get()) e->CustomDisable();
    };
    // The toggles themselves are bound by Custom_GDPR when it wakes.
}

}  // namespace tessera
