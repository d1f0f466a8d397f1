/*
 * Assembles card and full-screen window objects from the shared scene widgets. A caller makes a
 * root with window(), hangs a card() on it and then passes both to animate(), a step window()
 * leaves out because no card exists yet. group() has no card to wait for, so it connects its fade
 * at once.
 */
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
    // The shadow and face are both children of the holder, so moving or scaling the returned
    // holder carries the two together.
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
    // Without a CanvasGroup on the same object no animation is connected, so pass an ev made by
    // window() or group().
    if (!group) return;
    scene_widgets::animateWindow(ev, *group, cardObj, k.look.timings.windowOpen, k.look.timings.windowClose);
}

Velo_Events& group(Kit& k, te::GameObject& go) {
    go.addComponent<te::CanvasGroup>();
    auto& ev = go.addComponent<Velo_Events>();
    animate(k, ev, nullptr);
    return ev;
}

}  // namespace tessera::economy_ui
