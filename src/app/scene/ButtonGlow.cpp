/*
 * Hangs a masked light streak under a button and gives the streak's transform to a glowTween on
 * the mask object.
 */
#include "app/scene/ButtonGlow.h"

#include "app/scene/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetBuilder.h"
#include "ui/glowTween.h"

namespace tessera {

// The size is read once, here, so the streak does not follow a later resize of the button.
glowTween& addGlow(te::Scene& scene, te::Button& button) {
    auto* faceRt = button.getComponent<te::RectTransform>();
    const te::Vector2 size = faceRt ? faceRt->frame().rect.size() : te::Vector2{200, 80};
    // Clipped to the straight middle of a pill: the round ends stay clean.
    const te::WidgetBuilder ui(scene);
    // A 300 by 100 button gets a clip 300 - 60 = 240 wide, 30 short of each end.
    te::GameObject& clip =
        ui.node("glow", button.gameObject(), {0.5f, 0.5f}, {size.x - size.y * 0.6f, size.y});
    clip.addComponent<te::RectMask>();
    te::GameObject& streakGo = ui.node("childGlow", clip, {0.5f, 0.5f}, {size.y * 0.9f, size.y});
    auto& rt = *streakGo.getComponent<te::RectTransform>();
    ui.image(streakGo, UiArt::streak(static_cast<int>(size.y * 0.9f), static_cast<int>(size.y)),
             te::Color(1, 1, 1, 0.8f), false);

    // Inactive while the fields are set, so the tween does not wake before it has its streak and
    // timings.
    clip.setActive(false);
    auto& glow = clip.addComponent<glowTween>();
    glow.childGlow = &rt;
    // For 300 by 100 this is 200: a streak centred there starts at 155, past the clip's edge at
    // 120, so it is hidden.
    glow.offset = size.x * 0.5f + size.y * 0.5f;
    glow.speed = 0.6f;
    glow.minDelay = 1.5f;
    glow.maxDelay = 3.5f;
    glow.isInstant = true;  // the first sweep comes as the window opens
    clip.setActive(true);
    return glow;
}

}  // namespace tessera
