/*
 * Turns the offset of a scroll list into the sideways position of a row of models. Every frame
 * Update lays out the active models, eases the content onto the nearest model once the list is
 * slow and released, then moves the row by the same share in world units. Focus sets that offset
 * directly, runs the same update and then publishes the index to Characters_cls and
 * Character_Item.
 */
#include "collection/CarouselScroll.h"

#include <cmath>

#include "collection/Character_Item.h"
#include "collection/Characters_cls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace tessera {

void CarouselScroll::layout() {
    te::GameObject* r = row.get();
    if (!r) return;
    std::vector<te::GameObject*> now;
    for (te::Transform* t : r->transform().children())
        if (t->gameObject().activeSelf()) now.push_back(&t->gameObject());
    // Runs every frame, so positions and content width are redone only when the set of active
    // models changes.
    if (now == m_shown) return;
    m_shown = now;
    for (size_t i = 0; i < m_shown.size(); ++i)
        m_shown[i]->transform().setLocalPosition({spacing * static_cast<float>(i), 0, 0});
    if (te::ScrollRect* s = scroll.get())
        if (te::RectTransform* c = s->content.get()) {
            // Wide enough to scroll from the first model to the last.
            const auto* view = s->getComponent<te::RectTransform>();
            const float viewWidth = view ? view->frame().rect.width() : 0;
            // With 5 models at 200 units each this adds 800, one step for each gap between models.
            c->sizeDelta.x = viewWidth + unitsPerItem * static_cast<float>(m_shown.size() > 0 ? m_shown.size() - 1 : 0);
        }
}

float CarouselScroll::offset() const {
    // The content slides left as the row advances, so its x is negated to give an offset that
    // grows with the model's position.
    te::ScrollRect* s = scroll.get();
    te::RectTransform* c = s ? s->content.get() : nullptr;
    return c ? -c->anchoredPosition().x : 0;
}

void CarouselScroll::setOffset(float units) {
    te::ScrollRect* s = scroll.get();
    if (te::RectTransform* c = s ? s->content.get() : nullptr) c->setAnchoredPosition({-units, c->anchoredPosition().y});
}

void CarouselScroll::Focus(int index) {
    layout();
    for (size_t i = 0; i < m_shown.size(); ++i) {
        auto* item = m_shown[i]->getComponent<Character_Item>();
        if (item && item->Index == index) {
            if (te::ScrollRect* s = scroll.get()) s->stopMovement();
            setOffset(unitsPerItem * static_cast<float>(i));
        }
    }
    Update();
    // The model put in the centre may have been there before: announce it all the same.
    Characters_cls::currentSelected = index;
    Character_Item::lastselectedIndex = index;
    if (Characters_cls* c = Characters_cls::instance) c->Update_GUI();
}

void CarouselScroll::Update() {
    layout();
    te::GameObject* r = row.get();
    te::ScrollRect* s = scroll.get();
    if (!r || !s || m_shown.empty()) return;
    float units = offset();
    // At rest, glide onto the nearest model.
    if (!s->isDragging() && std::fabs(s->velocity().x) < 300) {
        // Reached only below 300 units/s, so a fast fling coasts first; the leftover velocity
        // would work against the glide.
        s->stopMovement();
        const float target = std::round(units / unitsPerItem) * unitsPerItem;
        // Exponential easing keeps the pace independent of frame rate: at 8/s and 60 frames a
        // second, k is about 0.12. Unscaled time keeps it going while the game is paused.
        const float k = 1 - std::exp(-settleSpeed * te::Time::unscaledDeltaTime());
        units += (target - units) * k;
        if (std::fabs(target - units) < 0.5f) units = target;
        setOffset(units);
    }
    const te::Vector3 p = r->transform().localPosition();
    // An offset of 300 units is 1.5 models, so the row moves 1.125 world units to the left.
    r->transform().setLocalPosition({-units / unitsPerItem * spacing, p.y, p.z});
}

}  // namespace tessera
