#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/input/InputEvent.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TouchDetector.h"
#include "engine/ui/UiRenderer.h"

namespace te {

UiSystem::UiSystem(Scene& scene) : m_scene(scene) {}
UiSystem::~UiSystem() = default;

void UiSystem::addCanvas(Canvas& c) { m_canvases.emplace_back(&c); }
void UiSystem::removeCanvas(Canvas& c) {
    std::erase_if(m_canvases, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}
void UiSystem::addTouchDetector(TouchDetector& t) { m_detectors.emplace_back(&t); }
void UiSystem::removeTouchDetector(TouchDetector& t) {
    std::erase_if(m_detectors, [&](const Ref<TouchDetector>& r) { return !r || r.get() == &t; });
}

DialogLayer& UiSystem::dialogs() {
    if (!m_dialogs) m_dialogs = std::make_unique<DialogLayer>(m_scene);
    return *m_dialogs;
}

void UiSystem::collect() {
    m_items.clear();
    m_sorted.clear();
    for (const Ref<Canvas>& r : m_canvases) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // A canvas inside another is laid out as part of the outer one.
        const Transform* p = c->transform().parent();
        if (p && p->gameObject().getComponentInParent<Canvas>()) continue;
        m_sorted.push_back(c);
    }
    std::sort(m_sorted.begin(), m_sorted.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->creationIndex() < b->creationIndex();
    });
    for (Canvas* c : m_sorted) walk(c->gameObject(), c->rootFrame(), 1.0f, true, true);
}

void UiSystem::walk(GameObject& go, const UiFrame& frame, float alpha, bool interactable, bool blocks) {
    if (auto* group = go.getComponent<CanvasGroup>(); group && group->enabled()) {
        alpha *= group->alpha;
        interactable = interactable && group->interactable;
        blocks = blocks && group->blocksRaycasts;
    }
    for (const auto& comp : go.components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled())
            m_items.push_back({&go, g, frame, alpha, interactable, blocks});
    for (Transform* ct : go.transform().children()) {
        GameObject& child = ct->gameObject();
        if (!child.activeSelf()) continue;
        walk(child, RectTransform::childFrame(frame, child, child.getComponent<RectTransform>()), alpha, interactable,
             blocks);
    }
}

TouchDetector* UiSystem::activeTouchDetector() const {
    for (auto it = m_detectors.rbegin(); it != m_detectors.rend(); ++it)
        if (TouchDetector* t = it->get(); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

UiSystem::Hit UiSystem::hitTest(Vector2 screen) {
    collect();
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (!it->blocks || !it->graphic->raycastTarget || !it->frame.containsScreenPoint(screen)) continue;
        Selectable* handler = nullptr;
        for (const Transform* t = &it->object->transform(); t && !handler; t = t->parent()) {
            for (const auto& comp : t->gameObject().components())
                if (auto* s = dynamic_cast<Selectable*>(comp.get()); s && s->enabled()) {
                    handler = s;
                    break;
                }
            if (t->gameObject().getComponent<Canvas>()) break;
        }
        if (dynamic_cast<TouchDetector*>(handler)) continue;  // its own graphics never stop a press
        return {it->object, handler, handler && it->interactable && handler->interactable()};
    }
    TouchDetector* d = activeTouchDetector();
    return {nullptr, d, d && d->interactable()};
}

bool UiSystem::onInput(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown: {
            // A press without its release (a lost event) is released first.
            for (auto it = m_presses.begin(); it != m_presses.end(); ++it)
                if (it->pointer == e.pointer) {
                    Ref<Selectable> old = it->target;
                    m_presses.erase(it);
                    if (Selectable* s = old.get()) s->pointerUp();
                    break;
                }
            const Hit h = hitTest(e.position);
            if (!h.object && !h.handler) return false;
            if (h.handler && h.interactable) {
                m_presses.push_back({e.pointer, Ref<Selectable>(h.handler)});
                h.handler->pointerDown();
            }
            return true;
        }
        case InputEvent::Type::PointerUp: {
            auto it = std::find_if(m_presses.begin(), m_presses.end(), [&](const Press& p) { return p.pointer == e.pointer; });
            if (it == m_presses.end()) return false;
            Selectable* target = it->target.get();
            m_presses.erase(it);
            if (!target) return true;
            // The release always reaches the pressed widget, so presses and releases pair up even
            // if it was hidden meanwhile; only a release over it, still active, clicks.
            target->pointerUp();
            const Hit h = hitTest(e.position);
            if (h.handler == target && h.interactable && target->isActiveAndEnabled()) target->pointerClick();
            return true;
        }
        case InputEvent::Type::KeyUp:
            if (e.key == Key::Escape && m_dialogs && m_dialogs->alertShown()) return m_dialogs->dismiss();
            return false;
        default:
            return false;
    }
}

void UiSystem::onUpdate(float /*dt*/, float unscaledDt) {
    if (m_dialogs) m_dialogs->update(unscaledDt);
}

const UiDrawList& UiSystem::buildDrawList() {
    collect();
    m_drawList.clear();
    for (const Item& it : m_items)
        if (it.alpha > 0.0f) it.graphic->populate(m_drawList, it.frame, it.alpha);
    return m_drawList;
}

void UiSystem::onRender() {
    if (!RenderContext::glAvailable()) return;
    buildDrawList();
    if (!m_renderer) m_renderer = std::make_unique<UiRenderer>();
    m_renderer->draw(m_drawList, Screen::width(), Screen::height(), RenderContext::drawableWidth(),
                     RenderContext::drawableHeight());
}

}  // namespace te
