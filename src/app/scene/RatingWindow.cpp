/*
 * Builds the rating window's objects in code and wires them to one Custom_Android_Rating, which
 * sits on an object of its own. The component stays inactive while the card, stars, labels and
 * buttons are made and bound to it, and wakes only at the end. From then on each click is handed
 * to the component, which decides what happens. The returned struct holds references to the parts
 * a caller may need.
 */
#include "app/scene/RatingWindow.h"

#include <memory>
#include <string>

#include "app/scene/BackButtons.h"
#include "app/scene/ScreenKit.h"
#include "app/scene/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Custom_Android_Rating.h"
#include "ui/Velo_Events.h"

namespace tessera {

namespace {

using te::Vector2;
constexpr Vector2 kCenter{0.5f, 0.5f};
// The card grows in and keeps its size while the window fades out.
const ScreenKit::Motion kMotion{0.85f, std::nullopt};

}  // namespace

RatingWindow buildRatingWindow(te::Scene& scene, const UiSceneData& data, te::GameObject* mainMenuRateBtn) {
    const auto& d = data;
    RatingWindow out;
    auto& canvasGo = scene.createObject("RatingCanvas");
    canvasGo.addComponent<te::Canvas>().sortOrder = 100;  // above the screens, under the consent dialog

    const ScreenKit kit(scene, d);
    te::GameObject* root = nullptr;
    Velo_Events& ev = kit.window("RatingWindow", canvasGo, false, root);
    kit.image(*root, nullptr, d.colors.dim, true);  // the board takes no touches while it is open

    te::GameObject& card = kit.card(*root, kCenter, {460, 520}, {0, 0});
    kit.animate(ev, &card, kMotion);

    kit.labelAt("label", card, kCenter, {420, 60}, {0, 190}, d.texts.rateTitle, 40, d.colors.ink);
    kit.labelAt("label", card, kCenter, {400, 80}, {0, 120}, d.texts.rateMessage, 26, d.colors.ink);

    // Created inactive: its Awake reads the saved counter once everything it shows is bound.
    auto& rgo = scene.createObject("Custom_Android_Rating");
    rgo.setActive(false);
    auto& rating = rgo.addComponent<Custom_Android_Rating>();
    rating.velo_window = &ev;
    rating.mainMenuRateBtn = mainMenuRateBtn;
    rating.activeStarColor = d.colors.fill;
    rating.deActiveStarColor = d.colors.muted;
    // The click handlers capture this Ref and ask it at every click, so a click that comes after
    // the component is gone does nothing.
    te::Ref<Custom_Android_Rating> r(&rating);

    for (int i = 0; i < 5; ++i) {
        // Centres the row on the card: i = 0 to 4 gives x = -160, -80, 0, 80, 160. Stars 72 wide
        // at steps of 80 leave a gap of 8.
        const Vector2 pos{(static_cast<float>(i) - 2) * 80, 30};
        auto& starGo = kit.node("star", card, kCenter, {72, 72}, pos);
        te::Image& star = kit.image(starGo, UiArt::star(72), d.colors.muted, true);
        auto& b = starGo.addComponent<te::Button>();
        // The star's number is copied into the handler, 1 for the leftmost and 5 for the
        // rightmost, because the loop variable has ended by the time of a click.
        b.onClick += [r, n = i + 1] {
            if (Custom_Android_Rating* c = r.get()) c->StarClick(n);
        };
        // Both lists grow in the same order, so index i in either one is the star that reports i +
        // 1.
        rating.stars.emplace_back(&star);
        out.stars.emplace_back(&b);
    }

    te::Button& submit = kit.flatPill("submitButton", card, kCenter, {300, 84}, {0, -80}, d.colors.ink);
    // The label starts in the muted colour, as the stars do before a choice.
    rating.submitLbl = &kit.labelAt("label", submit.gameObject(), kCenter, {300, 84}, {0, 0}, d.texts.submit,
                                    36, d.colors.muted);
    submit.onClick += [r] {
        if (Custom_Android_Rating* c = r.get()) c->Submit_Click();
    };
    te::Button& notNow = kit.flatPill("notNowButton", card, kCenter, {240, 64}, {0, -180}, d.colors.muted);
    kit.labelAt("label", notNow.gameObject(), kCenter, {240, 64}, {0, 0}, d.texts.notNow, 28, d.colors.light);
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
