/*
 * Builds small UI pieces from scene objects and ties a window's show and hide events to tweens.
 * Objects come from node or fill, which create them under a parent and give them a RectTransform
 * before image, label or pill add the visible component. pill stacks a shadow and a face under one
 * holder, so holderOf can step from the returned button to the object that is shown or hidden.
 * animateWindow shares one pair of tweens between its two handlers, so each direction first stops
 * what the other started.
 */
#include "app/scene/SceneWidgets.h"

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
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera::scene_widgets {

te::GameObject& node(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                     te::Vector2 pos) {
    te::GameObject& go = k.scene.createObject(name, &parent.transform());
    go.addComponent<te::RectTransform>().place(anchor, size, pos);
    return go;
}

te::GameObject& fill(Kit& k, const char* name, te::GameObject& parent) {
    te::GameObject& go = k.scene.createObject(name, &parent.transform());
    go.addComponent<te::RectTransform>().stretch();
    return go;
}

te::Image& image(te::GameObject& go, std::shared_ptr<te::Sprite> sprite, const te::Color& c, bool blocks) {
    auto& img = go.addComponent<te::Image>();
    img.sprite = std::move(sprite);
    img.color = c;
    img.raycastTarget = blocks;
    return img;
}

te::Text& label(te::GameObject& go, const std::string& t, float size, const te::Color& c, te::TextAlign align) {
    auto& txt = go.addComponent<te::Text>();
    txt.setText(t);
    txt.fontSize = size;
    txt.color = c;
    txt.alignment = align;
    return txt;
}

te::Text& labelAt(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                  te::Vector2 pos, const std::string& t, float fontSize, const te::Color& c) {
    return label(node(k, name, parent, anchor, size, pos), t, fontSize, c);
}

te::Button& pill(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                 te::Vector2 pos, const te::Color& color, std::function<void()> onClick, float shadowDrop) {
    // The sprite is drawn at whole pixels while the node keeps the float size. A radius of h / 2
    // gives half-circle ends: 150 x 76 gets radius 38.
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    te::GameObject& holder = node(k, name, parent, anchor, size, pos);
    te::GameObject& sh = node(k, "shadow", holder, {0.5f, 0.5f}, size, {0, -shadowDrop});
    image(sh, UiArt::roundRect(w, h, h / 2), k.look.colors.shadow, false);
    te::GameObject& face = fill(k, "face", holder);
    image(face, UiArt::roundRect(w, h, h / 2), color, true);
    auto& b = face.addComponent<te::Button>();
    // An empty function is skipped, so a caller may pass nullptr and attach its own click handling
    // to the returned button.
    if (onClick) b.onClick += std::move(onClick);
    auto& snd = face.addComponent<UI_Button_Sound>();
    snd.clip = k.look.click.clip;
    snd.volume = k.look.click.volume;
    face.addComponent<UI_Button_Haptic>().type = HAPTIC_TYPE::LIGHT;
    return b;
}

te::GameObject& holderOf(te::Button& b) {
    return b.transform().parent()->gameObject();
}

void animateWindow(Velo_Events& ev, te::CanvasGroup& group, te::GameObject* card, float open, float close) {
    // Shared because both handlers outlive this call and have to see the same two tweens.
    auto tweens = std::make_shared<std::pair<te::Tween, te::Tween>>();
    te::Ref<te::CanvasGroup> g(&group);
    te::Ref<te::GameObject> cardRef(card);
    auto fade = [g](float to, float d, te::Ease e) {
        te::CanvasGroup* grp = g.get();
        return te::Tween::to(
                   grp, [grp] { return grp->alpha; }, [grp](float a) { grp->alpha = a; }, to, d)
            .setEase(e);
    };
    group.alpha = 0;  // until the first show's animation starts
    // The closing tweens take 0.9 of this time, so they end before it runs out: a close of 0.2
    // gives tweens of 0.18.
    ev.disableTime = close;
    ev.c_OnEnable += [=] {
        if (!g) return;
        VeloGlobal::Velo_KillTween(tweens->first);
        VeloGlobal::Velo_KillTween(tweens->second);
        // Each opening starts again from transparent, even when it interrupts a closing fade. The
        // fade takes 0.7 of the opening, so the group is opaque before the card's overshooting
        // scale has settled.
        g->alpha = 0;
        tweens->first = fade(1, open * 0.7f, te::Ease::OutQuad);
        if (te::GameObject* k = cardRef.get()) {
            k->transform().setLocalScale(te::Vector3(0.85f));
            tweens->second = te::TransformTween::scale(k->transform(), 1.0f, open).setEase(te::Ease::OutBack);
        }
    };
    ev.c_OnDisable += [=] {
        if (!g) return;
        VeloGlobal::Velo_KillTween(tweens->first);
        VeloGlobal::Velo_KillTween(tweens->second);
        // No start value is set here, so a window closed halfway through its opening goes on from
        // its current alpha and scale without a jump.
        tweens->first = fade(0, close * 0.9f, te::Ease::Linear);
        if (te::GameObject* k = cardRef.get())
            tweens->second =
                te::TransformTween::scale(k->transform(), 0.9f, close * 0.9f).setEase(te::Ease::InQuad);
    };
}

}  // namespace tessera::scene_widgets
