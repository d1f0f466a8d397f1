/*
 * Builds windows, buttons, icons and labels by stacking nodes and images from the base builder,
 * then hanging components on them. The look supplies the colours, the click sound and the window
 * times. A window takes three steps in order: window makes the inactive root with its group, the
 * caller fills it, and animate hooks the fades to the Velo_Events show and hide events. After
 * that, switching the root on or closing it through Velo_Events drives the motion, with no further
 * call to the kit.
 */
#include "app/scene/ScreenKit.h"

#include <cmath>
#include <utility>

#include "app/scene/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UI_Button_Haptic.h"
#include "ui/UI_Button_Sound.h"
#include "ui/UiSceneData.h"
#include "ui/UiTextShadow.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

namespace {
constexpr te::Vector2 kCenter{0.5f, 0.5f};
}

void ScreenKit::feedback(te::GameObject& go) const {
    auto& snd = go.addComponent<UI_Button_Sound>();
    snd.clip = m_look.click.clip;
    snd.volume = m_look.click.volume;
    go.addComponent<UI_Button_Haptic>().type = HAPTIC_TYPE::LIGHT;
}

// The shadow node is made before the face, so it comes first among the holder's children. Only the
// face's image blocks presses, so a tap on the strip of shadow below the button is not caught by
// the shadow.
te::Button& ScreenKit::pill(const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                            te::Vector2 pos, const te::Color& color, std::function<void()> onClick) const {
    // The picture is made in whole units and its corner radius is half the height, which gives
    // fully round ends: a 300 by 100 button gets a radius of 50.
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    te::GameObject& holder = node(name, parent, anchor, size, pos);
    te::GameObject& sh = node("shadow", holder, kCenter, size, {0, -pillShadowDrop});
    image(sh, UiArt::roundRect(w, h, h / 2), m_look.colors.shadow, false);
    te::GameObject& face = fill("face", holder);
    image(face, UiArt::roundRect(w, h, h / 2), color, true);
    auto& b = face.addComponent<te::Button>();
    // An empty std::function throws when called, so it is never added to the click event.
    if (onClick) b.onClick += std::move(onClick);
    feedback(face);
    return b;
}

te::Button& ScreenKit::roundButton(const char* name, te::GameObject& parent, te::Vector2 anchor, float d,
                                   te::Vector2 pos, const te::Color& color,
                                   std::function<void()> onClick) const {
    // Equal sides turn the pill into a circle: with d = 80 the corner radius is 40, half of each
    // side.
    return pill(name, parent, anchor, {d, d}, pos, color, std::move(onClick));
}

te::Button& ScreenKit::flatPill(const char* name, te::GameObject& parent, te::Vector2 anchor,
                                te::Vector2 size, te::Vector2 pos, const te::Color& color) const {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    te::GameObject& go = node(name, parent, anchor, size, pos);
    image(go, UiArt::roundRect(w, h, h / 2), color, true);
    auto& b = go.addComponent<te::Button>();
    feedback(go);
    return b;
}

// Relies on the button sitting on the face, one level below the holder. For a flatPill it would
// return the parent the button was built under, and hiding that would hide its siblings too.
te::GameObject& ScreenKit::holderOf(te::Button& b) {
    return b.transform().parent()->gameObject();
}

te::Image& ScreenKit::icon(te::GameObject& parent, std::shared_ptr<te::Sprite> sprite, te::Vector2 size,
                           const te::Color& color) const {
    return image(node("icon", parent, kCenter, size), std::move(sprite), color, false);
}

te::GameObject& ScreenKit::videoIcon(te::GameObject& parent, te::Vector2 pos, float width) const {
    // Rounded before the node and the picture are sized, so both use the same whole height: a
    // width of 34 gives 25.16, hence 25.
    const te::Vector2 size{width, std::round(width * 0.74f)};
    te::GameObject& go = node("videoIcon", parent, kCenter, size, pos);
    image(go, UiArt::video(static_cast<int>(size.x), static_cast<int>(size.y)), m_look.colors.light, false);
    return go;
}

te::GameObject& ScreenKit::giftIcon(te::GameObject& parent, te::Vector2 pos, float width,
                                    const te::Color& color) const {
    // Rounding matters because the cast below cuts off fractions: a width of 44 gives 41.8, which
    // becomes 42 where the cast alone would make 41.
    const te::Vector2 size{width, std::round(width * 0.95f)};
    te::GameObject& go = node("giftIcon", parent, kCenter, size, pos);
    image(go, UiArt::gift(static_cast<int>(size.x), static_cast<int>(size.y)), color, false);
    return go;
}

te::Text& ScreenKit::shadowedLabel(const char* name, te::GameObject& parent, te::Vector2 anchor,
                                   te::Vector2 size, te::Vector2 pos, const std::string& t, float fontSize,
                                   const te::Color& color) const {
    // The shadow is a sibling of the label's node, not its child, and both get the same anchor and
    // size, so the two texts are laid out alike, 4 units apart.
    te::GameObject& sh = node("shadow", parent, anchor, size, pos + te::Vector2{0, -4});
    te::Text& shadowText = label(sh, t, fontSize, te::Color::black());
    te::Text& text = label(node(name, parent, anchor, size, pos), t, fontSize, color);
    auto& follow = sh.addComponent<UiTextShadow>();
    follow.source = &text;
    follow.shadow = &shadowText;
    // The shadow gets its softened alpha here, at build time, from the component's own strength.
    shadowText.color.a = follow.strength;
    return text;
}

// Returns the holder, not the face, so that passing it to animate scales the shadow and the face
// together.
te::GameObject& ScreenKit::card(te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                                te::Vector2 pos) const {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    te::GameObject& holder = node("card", parent, anchor, size, pos);
    te::GameObject& sh = node("shadow", holder, kCenter, size, {0, -10});
    image(sh, UiArt::roundRect(w, h, 40), m_look.colors.shadow, false);
    te::GameObject& face = fill("face", holder);
    image(face, UiArt::roundRect(w, h, 40), m_look.colors.panel, true);
    return holder;
}

Velo_Events& ScreenKit::window(const char* name, te::GameObject& parent, bool dim,
                               te::GameObject*& root) const {
    root = &fill(name, parent);
    // Switched off before any component is added, so the first show comes after animate has hooked
    // its handlers.
    root->setActive(false);
    root->addComponent<te::CanvasGroup>();
    auto& ev = root->addComponent<Velo_Events>();
    // Needs no sprite, as it is a plain colour over the whole root. It is made first, so a card
    // added later follows it among the children.
    if (dim) image(fill("dim", *root), nullptr, m_look.colors.dim, true);
    return ev;
}

Velo_Events& ScreenKit::group(te::GameObject& go) const {
    go.addComponent<te::CanvasGroup>();
    auto& ev = go.addComponent<Velo_Events>();
    // No card, so only the alpha moves. This also sets the alpha to 0, so the object stays unseen
    // until its enable event fades it in.
    animate(ev, nullptr);
    return ev;
}

void ScreenKit::animate(Velo_Events& ev, te::GameObject* card) const {
    animate(ev, card, Motion{});
}

void ScreenKit::animate(Velo_Events& ev, te::GameObject* card, Motion motion) const {
    auto* group = ev.getComponent<te::CanvasGroup>();
    if (!group) return;
    const float open = m_look.timings.windowOpen, close = m_look.timings.windowClose;
    // Both handlers copy this pointer and so share one pair of tweens; that is how closing can
    // stop a tween that opening started, and the reverse.
    auto tweens = std::make_shared<std::pair<te::Tween, te::Tween>>();  // the fade, the card's scale
    // The handlers may run long after this call, so they hold Refs and check them at each event
    // instead of keeping raw pointers.
    te::Ref<te::CanvasGroup> g(group);
    te::Ref<te::GameObject> cardRef(card);
    auto fade = [g](float to, float d, te::Ease e) {
        te::CanvasGroup* grp = g.get();
        return te::Tween::to(
                   grp, [grp] { return grp->alpha; }, [grp](float a) { grp->alpha = a; }, to, d)
            .setEase(e);
    };
    group->alpha = 0;  // until the first show's animation starts
    // The closing tweens last 0.9 of this time, so they end before the window is switched off:
    // with close = 0.2 they take 0.18 seconds.
    ev.disableTime = close;
    ev.c_OnEnable += [=] {
        if (!g) return;
        // A window reopened while it closes still has tweens running; left alive, they would pull
        // alpha and scale against the new ones.
        VeloGlobal::Velo_KillTween(tweens->first);
        VeloGlobal::Velo_KillTween(tweens->second);
        g->alpha = 0;
        g->interactable = true;
        // The fade ends before the card settles: with open = 0.3 it takes 0.21 seconds, while
        // OutBack carries the card slightly past full size and back over the whole 0.3.
        tweens->first = fade(1, open * 0.7f, te::Ease::OutQuad);
        if (te::GameObject* k = cardRef.get()) {
            // Sets the starting size at each opening, since the last close may have left the card
            // at closeScale.
            k->transform().setLocalScale(te::Vector3(motion.openScale));
            tweens->second = te::TransformTween::scale(k->transform(), 1.0f, open).setEase(te::Ease::OutBack);
        }
    };
    ev.c_OnDisable += [=] {
        if (!g) return;
        // A closing window's buttons do nothing: a second tap on one as it fades would act again.
        g->interactable = false;
        VeloGlobal::Velo_KillTween(tweens->first);
        // Starts from the current alpha, so a window closed halfway through its opening does not
        // flash to full first.
        tweens->first = fade(0, close * 0.9f, te::Ease::Linear);
        // A card that keeps its size finishes growing if the window closes while it opens.
        if (!motion.closeScale) return;
        VeloGlobal::Velo_KillTween(tweens->second);
        if (te::GameObject* k = cardRef.get())
            tweens->second = te::TransformTween::scale(k->transform(), *motion.closeScale, close * 0.9f)
                                 .setEase(te::Ease::InQuad);
    };
}

}  // namespace tessera
