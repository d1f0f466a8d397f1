/*
 * Builds a window's full-screen root and gives it its opening and closing motion. windowRoot makes
 * the inactive root with the CanvasGroup and Velo_Events that animate looks up, so it comes first;
 * a caller whose card does not exist yet passes null and calls animate later. The enable and
 * disable handlers share one pair of tweens, so each can stop what the other started.
 */
#include "app/scene/CollectionWidgets.h"

#include "app/scene/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera::collection_ui {

te::GameObject& windowRoot(Kit& k, const char* name, te::GameObject& parent, te::GameObject* card) {
    te::GameObject& root = fill(k, name, parent);
    root.setActive(false);
    root.addComponent<te::CanvasGroup>();
    root.addComponent<Velo_Events>();
    if (card) animate(k, root, card);
    return root;
}

void animate(Kit& k, te::GameObject& root, te::GameObject* card) {
    auto* ev = root.getComponent<Velo_Events>();
    auto* group = root.getComponent<te::CanvasGroup>();
    if (!ev || !group) return;
    const float open = k.look.timings.windowOpen, close = k.look.timings.windowClose;
    auto tweens = std::make_shared<std::pair<te::Tween, te::Tween>>();
    te::Ref<te::CanvasGroup> g(group);
    te::Ref<te::GameObject> cardRef(card);
    auto fade = [g](float to, float d) {
        te::CanvasGroup* grp = g.get();
        return te::Tween::to(
            grp, [grp] { return grp->alpha; }, [grp](float a) { grp->alpha = a; }, to, d);
    };
    group->alpha = 0;
    ev->disableTime = close;
    ev->c_OnEnable += [=] {
        if (!g) return;
        // A window reopened while it is closing would otherwise have the old fade pulling alpha to
        // 0 against the new one.
        VeloGlobal::Velo_KillTween(tweens->first);
        VeloGlobal::Velo_KillTween(tweens->second);
        g->alpha = 0;
        tweens->first = fade(1, open * 0.7f);
        if (te::GameObject* c = cardRef.get()) {
            c->transform().setLocalScale(te::Vector3(0.9f));
            tweens->second = te::TransformTween::scale(c->transform(), 1.0f, open).setEase(te::Ease::OutBack);
        }
    };
    ev->c_OnDisable += [=] {
        if (!g) return;
        VeloGlobal::Velo_KillTween(tweens->first);
        VeloGlobal::Velo_KillTween(tweens->second);
        // Takes nine tenths of disableTime: with a close of 0.2 seconds the fade lasts 0.18 and
        // reaches zero before that time is up.
        tweens->first = fade(0, close * 0.9f).setEase(te::Ease::Linear);
    };
}

}  // namespace tessera::collection_ui
