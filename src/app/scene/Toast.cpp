/*
 * Shows one reusable notice and hides it on a timer. Build makes the parts once; each Show then
 * swaps the text, switches the notice on and restarts the timer, whose end starts the closing
 * fade.
 */
#include "app/scene/Toast.h"

#include "app/scene/ScreenKit.h"
#include "app/scene/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/UiSceneData.h"
#include "ui/Velo_Events.h"

namespace tessera {

namespace {
constexpr te::Vector2 kBottom{0.5f, 0};
// Gives text() something lasting to return by reference when the label is gone.
const std::string kNone;
}  // namespace

void Toast::Show(const std::string& text) {
    Velo_Events* w = window.get();
    if (!w) return;
    if (te::Text* l = label.get()) l->setText(text);
    // Drops the earlier notice's timer: with a duration of 1.8, a second notice at 1.0 seconds
    // stays until 2.8, not 1.8.
    cancelInvoke("Hide");
    w->gameObject().setActive(true);
    invoke("Hide", duration, [this] {
        if (Velo_Events* e = window.get(); e && e->gameObject().activeSelf()) e->CustomDisable();
    });
}

bool Toast::shown() const {
    const Velo_Events* w = window.get();
    // A notice that is fading out is still active but no longer counts as shown.
    return w && w->gameObject().activeSelf() && !w->isClosing();
}

const std::string& Toast::text() const {
    const te::Text* l = label.get();
    return l ? l->text() : kNone;
}

Toast& Toast::Build(const ScreenKit& kit, te::GameObject& canvas) {
    // Low on the screen, under the menu's buttons and the settings card, clear of both.
    te::GameObject& holder = kit.fill("toastHolder", canvas);
    te::GameObject& notice = kit.node("toast", holder, kBottom, {420, 60}, {0, 72});
    Velo_Events& group = kit.group(notice);
    kit.image(notice, UiArt::roundRect(420, 60, 30), te::Color(0.12f, 0.13f, 0.2f, 0.88f), false);
    te::Text& text = kit.label(kit.fill("label", notice), "", 28, kit.look().colors.light);
    // Only the notice is switched off; the holder with the Toast stays on.
    notice.setActive(false);
    auto& toast = holder.addComponent<Toast>();
    toast.window = &group;
    toast.label = &text;
    return toast;
}

}  // namespace tessera
