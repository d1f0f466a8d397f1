/*
 * Builds the consent dialog on a canvas of its own and ties it to Custom_GDPR. The helpers lay out
 * fixed-size boxes by anchor, size and offset; buildConsentDialog puts them together, hands gdpr
 * the toggles and buttons, then adds the click handlers. A press on the privacy button activates
 * the window; accept or reject passes the choice to gdpr and then closes the window through
 * Velo_Events. The privacy button and the window both start inactive.
 */
#include "app/scene/ConsentDialog.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/tween/Tween.h"
#include "services/Custom_GDPR.h"
#include "services/Custom_ID.h"
#include "ui/ToggleAnimation.h"
#include "ui/openURL.h"
#include "ui/Velo_Events.h"

namespace tessera {

namespace {

const te::Color kPanel{0.98f, 0.98f, 1.0f, 1};
const te::Color kInk{0.16f, 0.17f, 0.24f, 1};
const te::Color kAccent{1.0f, 0.54f, 0.24f, 1};

te::GameObject& widget(te::Scene& s, const char* name, te::GameObject& parent, te::Vector2 anchor,
                       te::Vector2 size, te::Vector2 pos) {
    auto& go = s.createObject(name, &parent.transform());
    go.addComponent<te::RectTransform>().place(anchor, size, pos);
    return go;
}

te::Text& label(te::Scene& s, te::GameObject& parent, const std::string& text, float size, te::Vector2 box,
                te::Vector2 pos, te::TextAlign align = te::TextAlign::Center) {
    auto& go = widget(s, "label", parent, {0.5f, 0.5f}, box, pos);
    auto& t = go.addComponent<te::Text>();
    t.setText(text);
    t.fontSize = size;
    t.color = kInk;
    t.alignment = align;
    return t;
}

te::Button& button(te::Scene& s, te::GameObject& parent, const char* name, const std::string& text,
                   te::Vector2 pos) {
    auto& go = widget(s, name, parent, {0.5f, 0.5f}, {300, 78}, pos);
    go.addComponent<te::Image>().color = kAccent;
    auto& b = go.addComponent<te::Button>();
    auto& t = label(s, go, text, 32, {300, 78}, {0, 0});
    t.color = te::Color::white();
    return b;
}

te::Toggle& toggle(te::Scene& s, te::GameObject& parent, const std::string& text, te::Vector2 pos) {
    auto& row = widget(s, "toggleRow", parent, {0.5f, 0.5f}, {400, 60}, pos);
    // Measured from the middle of the 400 wide row, the text covers -190 to 110 and the box 144 to
    // 196, so a longer text has 34 to spare before it meets the box.
    label(s, row, text, 28, {300, 60}, {-40, 0}, te::TextAlign::Left);
    auto& box = widget(s, "toggle", row, {0.5f, 0.5f}, {52, 52}, {170, 0});
    box.addComponent<te::Image>().color = te::Color(0.85f, 0.86f, 0.9f, 1);
    auto& boxImage = *box.getComponent<te::Image>();
    auto& t = box.addComponent<te::Toggle>();
    auto& check = widget(s, "check", box, {0.5f, 0.5f}, {34, 34}, {0, 0});
    auto& mark = check.addComponent<te::Image>();
    mark.color = kAccent;
    // The mark lies over the middle of the box; as no raycast target it lets the press through to
    // the toggle beneath.
    mark.raycastTarget = false;
    t.setGraphic(&mark);
    // The box warms up while the toggle is on: its animation runs forwards on, backwards off.
    auto& anim = box.addComponent<ToggleAnimation>();
    te::Image* img = &boxImage;
    // The tween is made once and kept: without setAutoKill(false) it would be gone after its first
    // run and could not be played backwards. The pause that follows keeps the box from colouring
    // itself before the toggle is used.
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

    // The privacy button: shown only inside the consent region, it reopens the dialog.
    auto& privacyGo = widget(scene, "privacyButton", canvasGo, {1, 1}, {64, 64}, {-48, -150});
    privacyGo.addComponent<te::Image>().color = te::Color(1, 1, 1, 0.85f);
    auto& privacy = privacyGo.addComponent<te::Button>();
    label(scene, privacyGo, "i", 36, {64, 64}, {0, 0});
    privacyGo.setActive(false);

    auto& windowGo = scene.createObject("ConsentWindow", &canvasGo.transform());
    windowGo.addComponent<te::RectTransform>().stretch();
    // Switched off before the image, events and panel are added, so nothing of the window shows or
    // takes presses while it is being built.
    windowGo.setActive(false);
    windowGo.addComponent<te::Image>().color = te::Color(0, 0, 0, 0.55f);  // blocks the game behind it
    auto& window = windowGo.addComponent<Velo_Events>();
    window.disableTime = 0.1f;
    auto& panel = widget(scene, "panel", windowGo, {0.5f, 0.5f}, {460, 560}, {0, 0});
    panel.addComponent<te::Image>().color = kPanel;
    label(scene, panel, texts.consentTitle, 40, {420, 60}, {0, 220});
    label(scene, panel, texts.consentBody, 24, {400, 150}, {0, 110});
    auto& ads = toggle(scene, panel, texts.consentAds, {0, 10});
    auto& analytics = toggle(scene, panel, texts.consentAnalytics, {0, -60});
    // Accept and reject stand on the same spot, 160 below the panel's centre, so they overlap
    // whenever both are active. gdpr is given their objects, not the Button components.
    auto& accept = button(scene, panel, "acceptBtn", texts.accept, {0, -160});
    auto& reject = button(scene, panel, "rejectBtn", texts.consentContinue, {0, -160});
    reject.gameObject().getComponent<te::Image>()->color = kInk;
    // The privacy policy, under the buttons.
    auto& policyGo = widget(scene, "privacyPolicy", panel, {0.5f, 0.5f}, {420, 44}, {0, -240});
    policyGo.addComponent<te::Image>().color = te::Color(1, 1, 1, 0);
    auto& policy = policyGo.addComponent<te::Button>();
    te::Text& policyText = label(scene, policyGo, texts.privacyPolicy, 22, {420, 44}, {0, 0});
    policyText.color = kAccent;
    // The object is off while openURL is added and given its address and button, and goes back on
    // once both are set.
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

    te::Ref<Velo_Events> w(&window);
    privacy.onClick += [w] {
        if (Velo_Events* e = w.get()) e->gameObject().setActive(true);
    };
    te::Ref<Custom_GDPR> g(&gdpr);
    // The handles are checked separately, so the window still closes when gdpr is gone. The choice
    // is passed on first, while the window and its toggles are still there.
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
