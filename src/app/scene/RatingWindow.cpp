/*
 * Builds the rating window as a dimmed full-screen layer with a card, five stars and two pill
 * buttons, and connects it to the component that holds the rating rules. Presses travel from each
 * button through a Ref to that component, and are dropped if it is gone. Opening and closing are
 * announced by the window's event component, whose handlers start the fades and the card's growth.
 * The window root stays switched off when the builder returns, while the rating component is
 * switched on last.
 */
#include "app/scene/RatingWindow.h"

#include <memory>
#include <string>

#include "app/scene/BackButtons.h"
#include "app/scene/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Custom_Android_Rating.h"
#include "ui/UI_Button_Haptic.h"
#include "ui/UI_Button_Sound.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

namespace {

using te::Vector2;

te::GameObject& widget(te::Scene& s, const char* name, te::GameObject& parent, Vector2 anchor, Vector2 size,
                       Vector2 pos = {0, 0}) {
    auto& go = s.createObject(name, &parent.transform());
    go.addComponent<te::RectTransform>().place(anchor, size, pos);
    return go;
}

// The flag blocks decides whether the graphic catches presses: true for the dim layer, the card
// face and the buttons, false for decoration such as the shadow. The sprite may be null, as it is
// for the dim layer.
te::Image& image(te::GameObject& go, std::shared_ptr<te::Sprite> sprite, const te::Color& c, bool blocks) {
    auto& img = go.addComponent<te::Image>();
    img.sprite = std::move(sprite);
    img.color = c;
    img.raycastTarget = blocks;
    return img;
}

// The box is anchored to the middle of its parent, so pos counts from the parent's centre, with
// positive y upwards.
te::Text& label(te::Scene& s, te::GameObject& parent, const std::string& t, float size, Vector2 box,
                Vector2 pos, const te::Color& c) {
    auto& go = widget(s, "label", parent, {0.5f, 0.5f}, box, pos);
    auto& txt = go.addComponent<te::Text>();
    txt.setText(t);
    txt.fontSize = size;
    txt.color = c;
    txt.alignment = te::TextAlign::Center;
    return txt;
}

te::Button& pill(te::Scene& s, const UiSceneData& d, const char* name, te::GameObject& parent, Vector2 size,
                 Vector2 pos, const te::Color& color) {
    // A corner radius of half the height gives fully round ends: a 300 by 84 button gets a radius
    // of 42.
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    auto& go = widget(s, name, parent, {0.5f, 0.5f}, size, pos);
    image(go, UiArt::roundRect(w, h, h / 2), color, true);
    auto& b = go.addComponent<te::Button>();
    auto& snd = go.addComponent<UI_Button_Sound>();
    snd.clip = d.click.clip;
    snd.volume = d.click.volume;
    go.addComponent<UI_Button_Haptic>().type = HAPTIC_TYPE::LIGHT;
    return b;
}

// The window fades in while its card grows; it fades out within its disableTime.
void animate(Velo_Events& ev, te::CanvasGroup& group, te::GameObject& card, float open, float close) {
    // Both handlers copy this shared pointer, so closing can stop the fade that opening started.
    auto tweens = std::make_shared<std::pair<te::Tween, te::Tween>>();
    te::Ref<te::CanvasGroup> g(&group);
    te::Ref<te::GameObject> k(&card);
    // The pointer is read without a test when a fade starts, so each handler checks g before
    // calling this.
    auto fade = [g](float to, float d) {
        te::CanvasGroup* grp = g.get();
        return te::Tween::to(
            grp, [grp] { return grp->alpha; }, [grp](float a) { grp->alpha = a; }, to, d);
    };
    group.alpha = 0;
    ev.disableTime = close;
    ev.c_OnEnable += [=] {
        if (!g || !k) return;
        // The tweens of an earlier opening or closing are stopped first; otherwise, on a quick
        // reopening, two of them would write the same alpha.
        VeloGlobal::Velo_KillTween(tweens->first);
        VeloGlobal::Velo_KillTween(tweens->second);
        g->alpha = 0;
        // The fade takes 70% of the opening time: with open at 0.3 seconds the card is opaque
        // after 0.21, while it is still growing from 0.85 to full size. OutBack carries it
        // slightly past full size before it settles.
        tweens->first = fade(1, open * 0.7f);
        k->transform().setLocalScale(te::Vector3(0.85f));
        tweens->second = te::TransformTween::scale(k->transform(), 1.0f, open).setEase(te::Ease::OutBack);
    };
    ev.c_OnDisable += [=] {
        if (!g) return;
        VeloGlobal::Velo_KillTween(tweens->first);
        // The fade ends at 90% of disableTime, so with close at 0.2 seconds the window is
        // invisible after 0.18, before that time has run out.
        tweens->first = fade(0, close * 0.9f).setEase(te::Ease::Linear);
    };
}

}  // namespace

RatingWindow buildRatingWindow(te::Scene& scene, const UiSceneData& data, te::GameObject* mainMenuRateBtn) {
    const auto& d = data;
    RatingWindow out;
    auto& canvasGo = scene.createObject("RatingCanvas");
    canvasGo.addComponent<te::Canvas>().sortOrder = 100;  // above the screens, under the consent dialog

    auto& root = scene.createObject("RatingWindow", &canvasGo.transform());
    root.addComponent<te::RectTransform>().stretch();
    // Switched off before the event component is added, so the window cannot open before animate
    // has hooked its handlers.
    root.setActive(false);
    auto& group = root.addComponent<te::CanvasGroup>();
    auto& ev = root.addComponent<Velo_Events>();
    image(root, nullptr, d.colors.dim, true);  // the board takes no touches while it is open

    auto& card = widget(scene, "card", root, {0.5f, 0.5f}, {460, 520});
    auto& shadow = widget(scene, "shadow", card, {0.5f, 0.5f}, {460, 520}, {0, -10});
    image(shadow, UiArt::roundRect(460, 520, 40), d.colors.shadow, false);
    auto& face = widget(scene, "face", card, {0.5f, 0.5f}, {460, 520});
    image(face, UiArt::roundRect(460, 520, 40), d.colors.panel, true);
    animate(ev, group, card, d.timings.windowOpen, d.timings.windowClose);

    label(scene, card, d.texts.rateTitle, 40, {420, 60}, {0, 190}, d.colors.ink);
    label(scene, card, d.texts.rateMessage, 26, {400, 80}, {0, 120}, d.colors.ink);

    // Created inactive: its Awake reads the saved counter once everything it shows is bound.
    auto& rgo = scene.createObject("Custom_Android_Rating");
    rgo.setActive(false);
    auto& rating = rgo.addComponent<Custom_Android_Rating>();
    rating.velo_window = &ev;
    rating.mainMenuRateBtn = mainMenuRateBtn;
    rating.activeStarColor = d.colors.fill;
    rating.deActiveStarColor = d.colors.muted;
    te::Ref<Custom_Android_Rating> r(&rating);

    for (int i = 0; i < 5; ++i) {
        // Centres the row of five on the card: i = 0 gives x = -160, i = 2 gives 0 and i = 4 gives
        // 160. Stars 72 wide at steps of 80 leave gaps of 8.
        const Vector2 pos{(static_cast<float>(i) - 2) * 80, 30};
        auto& starGo = widget(scene, "star", card, {0.5f, 0.5f}, {72, 72}, pos);
        te::Image& star = image(starGo, UiArt::star(72), d.colors.muted, true);
        auto& b = starGo.addComponent<te::Button>();
        // The star number is captured by value and counts from 1, so the handlers pass 1 to 5.
        b.onClick += [r, n = i + 1] {
            if (Custom_Android_Rating* c = r.get()) c->StarClick(n);
        };
        // Both lists are filled in row order, so star number n sits at index n - 1 in each.
        rating.stars.emplace_back(&star);
        out.stars.emplace_back(&b);
    }

    te::Button& submit = pill(scene, d, "submitButton", card, {300, 84}, {0, -80}, d.colors.ink);
    rating.submitLbl = &label(scene, submit.gameObject(), d.texts.submit, 36, {300, 84}, {0, 0}, d.colors.muted);
    submit.onClick += [r] {
        if (Custom_Android_Rating* c = r.get()) c->Submit_Click();
    };
    te::Button& notNow = pill(scene, d, "notNowButton", card, {240, 64}, {0, -180}, d.colors.muted);
    label(scene, notNow.gameObject(), d.texts.notNow, 28, {240, 64}, {0, 0}, d.colors.light);
    notNow.onClick += [r] {
        if (Custom_Android_Rating* c = r.get()) c->NotNow_Click();
    };
    addBackButton(notNow);

    rgo.setActive(true);
    out.rating = &rating;
    out.window = &ev;
    out.submit = &submit;
    out.notNow = &notNow;
    return out;
}

}  // namespace tessera
