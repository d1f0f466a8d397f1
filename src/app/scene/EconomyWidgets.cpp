#include "app/scene/EconomyWidgets.h"

#include <utility>

#include "app/scene/UiArt.h"
#include "engine/core/Scene.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiSceneData.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera::economy_ui {

namespace {
constexpr te::Vector2 kCenter{0.5f, 0.5f};
}

te::GameObject& card(Kit& k, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size, te::Vector2 pos) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    te::GameObject& holder = node(k, "card", parent, anchor, size, pos);
    te::GameObject& sh = node(k, "shadow", holder, kCenter, size, {0, -10});
    image(sh, UiArt::roundRect(w, h, 40), k.look.colors.shadow, false);
    te::GameObject& face = fill(k, "face", holder);
    image(face, UiArt::roundRect(w, h, 40), k.look.colors.panel, true);
    return holder;
}

Velo_Events& window(Kit& k, const char* name, te::GameObject& parent, bool dim, te::GameObject*& root) {
    root = &fill(k, name, parent);
    root->setActive(false);
    root->addComponent<te::CanvasGroup>();
    auto& ev = root->addComponent<Velo_Events>();
    if (dim) image(fill(k, "dim", *root), nullptr, k.look.colors.dim, true);
    return ev;
}

void animate(Kit& k, Velo_Events& ev, te::GameObject* cardObj) {
    auto* group = ev.getComponent<te::CanvasGroup>();
    if (!group) return;
    auto tweens = std::make_shared<std::pair<te::Tween, te::Tween>>();
    te::Ref<te::CanvasGroup> g(group);
    te::Ref<te::GameObject> cardRef(cardObj);
    const float open = k.look.timings.windowOpen, close = k.look.timings.windowClose;
    auto fade = [g](float to, float d, te::Ease e) {
        te::CanvasGroup* grp = g.get();
        return te::Tween::to(
                   grp, [grp] { return grp->alpha; }, [grp](float a) { grp->alpha = a; }, to, d)
            .setEase(e);
    };
    group->alpha = 0;
    ev.disableTime = close;
    ev.c_OnEnable += [=] {
        if (!g) return;
        VeloGlobal::Velo_KillTween(tweens->first);
        VeloGlobal::Velo_KillTween(tweens->second);
        g->alpha = 0;
        tweens->first = fade(1, open * 0.7f, te::Ease::OutQuad);
        if (te::GameObject* c = cardRef.get()) {
            c->transform().setLocalScale(te::Vector3(0.85f));
            tweens->second = te::TransformTween::scale(c->transform(), 1.0f, open).setEase(te::Ease::OutBack);
        }
    };
    ev.c_OnDisable += [=] {
        if (!g) return;
        VeloGlobal::Velo_KillTween(tweens->first);
        VeloGlobal::Velo_KillTween(tweens->second);
        tweens->first = fade(0, close * 0.9f, te::Ease::Linear);
        if (te::GameObject* c = cardRef.get())
            tweens->second = te::TransformTween::scale(c->transform(), 0.9f, close * 0.9f).setEase(te::Ease::InQuad);
    };
}

Velo_Events& group(Kit& k, te::GameObject& go) {
    go.addComponent<te::CanvasGroup>();
    auto& ev = go.addComponent<Velo_Events>();
    animate(k, ev, nullptr);
    return ev;
}

}  // namespace tessera::economy_ui
