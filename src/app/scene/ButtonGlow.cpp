/*
 * Builds a clipped streak image as a child of a button and hands it to a glowTween, with all sizes
 * derived from the button's own rectangle.
 */
#include "app/scene/ButtonGlow.h"

#include "app/scene/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "ui/glowTween.h"

namespace tessera {

glowTween& addGlow(te::Scene& scene, te::Button& button) {
    auto* faceRt = button.getComponent<te::RectTransform>();
    const te::Vector2 size = faceRt ? faceRt->frame().rect.size() : te::Vector2{200, 80};
    // Clipped to the straight middle of a pill: the round ends stay clean.
    auto& clip = scene.createObject("glow", &button.transform());
    clip.addComponent<te::RectTransform>().place({0.5f, 0.5f}, {size.x - size.y * 0.6f, size.y});
    clip.addComponent<te::RectMask>();
    auto& streakGo = scene.createObject("childGlow", &clip.transform());
    auto& rt = streakGo.addComponent<te::RectTransform>();
    rt.place({0.5f, 0.5f}, {size.y * 0.9f, size.y});
    auto& img = streakGo.addComponent<te::Image>();
    img.sprite = UiArt::streak(static_cast<int>(size.y * 0.9f), static_cast<int>(size.y));
    img.color = te::Color(1, 1, 1, 0.8f);
    img.raycastTarget = false;

    // Inactive while the fields are filled in, so the tween wakes with all of them set.
    clip.setActive(false);
    auto& glow = clip.addComponent<glowTween>();
    glow.childGlow = &rt;
    // Far enough out to be fully clipped: at 200 x 80 the offset is 140, while half the clip (76)
    // plus half the streak (36) is 112.
    glow.offset = size.x * 0.5f + size.y * 0.5f;
    glow.speed = 0.6f;
    glow.minDelay = 1.5f;
    glow.maxDelay = 3.5f;
    glow.isInstant = true;  // the first sweep comes as the window opens
    clip.setActive(true);
    return glow;
}

}  // namespace tessera
