/*
 * Flattens the canvases into one list of graphics in draw order and uses it both ways: forwards to
 * fill the draw list, backwards to find what lies under a pointer. The list is rebuilt for each
 * hit test, draw or inspection, because it holds raw pointers and frames that any change to the
 * hierarchy can outdate. Presses are remembered per pointer from down to up, so moves can drag a
 * scroll list and a release goes back to the widget that was pressed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TouchDetector.h"
#include "engine/ui/UiRenderer.h"

namespace te {

namespace {
// Screen pixels a finger moves before a press in a scroll list becomes a drag.
constexpr float kDragThreshold = 10.0f;
}  // namespace

UiSystem::UiSystem(Scene& scene) : m_scene(scene) {}
// Defined here because the owned dialog layer and renderer are only forward declared in the
// header, and unique_ptr needs their full types to delete them.
UiSystem::~UiSystem() = default;

void UiSystem::addCanvas(Canvas& c) {
    m_canvases.emplace_back(&c);
}
void UiSystem::removeCanvas(Canvas& c) {
    // Handles whose canvas no longer exists are swept out in the same pass.
    std::erase_if(m_canvases, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}
void UiSystem::addTouchDetector(TouchDetector& t) {
    m_detectors.emplace_back(&t);
}
void UiSystem::removeTouchDetector(TouchDetector& t) {
    std::erase_if(m_detectors, [&](const Ref<TouchDetector>& r) { return !r || r.get() == &t; });
}

DialogLayer& UiSystem::dialogs() {
    // Created on first request; input and update test the pointer instead of calling this, so they
    // never create the layer.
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
    // std::sort may reorder equal elements, so the creation index settles ties and keeps the draw
    // order the same from frame to frame.
    std::sort(m_sorted.begin(), m_sorted.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder
                                            : a->creationIndex() < b->creationIndex();
    });
    for (Canvas* c : m_sorted) walk(c->gameObject(), c->rootFrame(), Context{});
}

// The context is passed by value: what a group or mask changes here reaches this object and its
// descendants but not its siblings. A group of alpha 0.5 inside another of 0.5 gives 0.25.
void UiSystem::walk(GameObject& go, const UiFrame& frame, Context ctx) {
    if (auto* group = go.getComponent<CanvasGroup>(); group && group->enabled()) {
        ctx.alpha *= group->alpha;
        ctx.interactable = ctx.interactable && group->interactable;
        ctx.blocks = ctx.blocks && group->blocksRaycasts;
    }
    // Recorded before the mask below is applied, so an object's own graphics are cut by masks
    // above it but not by its own.
    for (const auto& comp : go.components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled())
            m_items.push_back({&go, g, frame, ctx});
    if (auto* mask = go.getComponent<RectMask>(); mask && mask->enabled()) {
        const UiRect r = frame.screenBounds();
        ctx.clip = ctx.clipped ? ctx.clip.intersection(r) : r;
        ctx.clipped = true;
    }
    for (Transform* ct : go.transform().children()) {
        GameObject& child = ct->gameObject();
        // Checking the object's own flag is enough, since the walk never gets below an inactive
        // parent.
        if (!child.activeSelf()) continue;
        walk(child, RectTransform::childFrame(frame, child, child.getComponent<RectTransform>()), ctx);
    }
}

TouchDetector* UiSystem::activeTouchDetector() const {
    // Searched from the back, so the active detector registered last wins.
    for (auto it = m_detectors.rbegin(); it != m_detectors.rend(); ++it)
        if (TouchDetector* t = it->get(); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

UiSystem::Hit UiSystem::hitTest(Vector2 screen) {
    return hitTest(screen, nullptr);
}

UiSystem::Hit UiSystem::hitTest(Vector2 screen, ScrollRect** scroll) {
    collect();
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        const Context& ctx = it->ctx;
        if (!ctx.blocks || !it->graphic->raycastTarget || (ctx.clipped && !ctx.clip.contains(screen)) ||
            !it->frame.containsScreenPoint(screen))
            continue;
        Selectable* handler = nullptr;
        ScrollRect* list = nullptr;
        // Climbs from the graphic to the nearest enabled selectable and scroll list, which lets a
        // picture inside a button press the button. The climb ends after the first object with a
        // canvas, that object included.
        for (const Transform* t = &it->object->transform(); t; t = t->parent()) {
            for (const auto& comp : t->gameObject().components()) {
                if (auto* s = dynamic_cast<Selectable*>(comp.get()); s && s->enabled() && !handler)
                    handler = s;
                if (auto* sr = dynamic_cast<ScrollRect*>(comp.get()); sr && sr->enabled() && !list) list = sr;
            }
            if (t->gameObject().getComponent<Canvas>()) break;
        }
        if (dynamic_cast<TouchDetector*>(handler)) continue;  // its own graphics never stop a press
        if (scroll) *scroll = list;
        // A handler that can't act is still returned, so a disabled button keeps the press from
        // what lies beneath it.
        return {it->object, handler, handler && ctx.interactable && handler->interactable()};
    }
    // No graphic took the point; a null object with a handler marks this case.
    TouchDetector* d = activeTouchDetector();
    return {nullptr, d, d && d->interactable()};
}

bool UiSystem::onInput(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            return pointerDown(e);
        case InputEvent::Type::PointerUp:
            return pointerUp(e);
        case InputEvent::Type::PointerMove:
            pointerMove(e);
            return false;
        case InputEvent::Type::KeyUp:
            if (e.key == Key::Escape && m_dialogs && m_dialogs->alertShown())
                return m_dialogs->dismissByBackKey();
            return false;
        default:
            return false;
    }
}

bool UiSystem::pointerDown(const InputEvent& e) {
    // A press without its release (a lost event) is released first.
    for (auto it = m_presses.begin(); it != m_presses.end(); ++it)
        if (it->pointer == e.pointer) {
            // Copied because erasing invalidates the iterator. The old target gets its release but
            // no click.
            Press old = *it;
            m_presses.erase(it);
            if (ScrollRect* sr = old.scroll.get(); sr && old.dragging) sr->endDrag();
            if (Selectable* s = old.target.get()) s->pointerUp();
            break;
        }
    ScrollRect* scroll = nullptr;
    const Hit h = hitTest(e.position, &scroll);
    // A graphic without a selectable still counts as a hit and takes the press.
    if (!h.object && !h.handler) return false;
    // A widget that has just appeared lets the press through to nothing: the press is still taken,
    // so it reaches nothing beneath either.
    Selectable* target = h.handler && h.interactable && h.handler->acceptsPressNow() ? h.handler : nullptr;
    // With neither a target nor a list nothing is recorded, so pointerUp later returns false for
    // this pointer.
    if (target || scroll) {
        Press p{e.pointer,  Ref<Selectable>(target),     Ref<ScrollRect>(scroll), e.position,
                e.position, Time::realtimeSinceStartup()};
        m_presses.push_back(p);
        if (target) target->pointerDown();
    }
    return true;
}

void UiSystem::pointerMove(const InputEvent& e) {
    for (Press& p : m_presses) {
        if (p.pointer != e.pointer) continue;
        ScrollRect* sr = p.scroll.get();
        if (!sr) return;
        // A press becomes a drag of its scroll list once the finger has moved far enough.
        if (!p.dragging && glm::length(e.position - p.start) >= kDragThreshold) {
            p.dragging = true;
            sr->beginDrag();
            // The first drag covers the whole way from the press. From x 100, a move to 106 does
            // nothing, one to 112 drags by 12, and one to 115 by 3 more.
            sr->drag(e.position - p.start);
        } else if (p.dragging) {
            sr->drag(e.position - p.last);
        }
        p.last = e.position;
        return;
    }
}

bool UiSystem::pointerUp(const InputEvent& e) {
    auto it = std::find_if(m_presses.begin(), m_presses.end(),
                           [&](const Press& p) { return p.pointer == e.pointer; });
    if (it == m_presses.end()) return false;
    const Press p = *it;
    // Removed before any widget is called, so the handlers run with this press already closed.
    m_presses.erase(it);
    if (ScrollRect* sr = p.scroll.get(); sr && p.dragging) sr->endDrag();
    Selectable* target = p.target.get();
    if (!target) return true;
    // The release always reaches the pressed widget, so presses and releases pair up even if it
    // was hidden meanwhile; only a release over it, still active, clicks, and never after a drag.
    target->pointerUp();
    const Hit h = hitTest(e.position);
    // A widget hidden and shown again while the finger was down saw only the end of this touch.
    if (!p.dragging && h.handler == target && h.interactable && target->isActiveAndEnabled() &&
        p.time >= target->shownAt())
        target->pointerClick();
    return true;
}

void UiSystem::onUpdate(float /*dt*/, float unscaledDt) {
    if (m_dialogs) m_dialogs->update(unscaledDt);
}

const UiDrawList& UiSystem::buildDrawList() {
    collect();
    m_drawList.clear();
    for (const Item& it : m_items) {
        // Skipped for drawing only: a fully transparent graphic can still take presses.
        if (it.ctx.alpha <= 0.0f) continue;
        m_drawList.setClip(it.ctx.clipped ? &it.ctx.clip : nullptr);
        it.graphic->populate(m_drawList, it.frame, it.ctx.alpha);
    }
    m_drawList.setClip(nullptr);
    return m_drawList;
}

std::vector<UiSystem::Drawn> UiSystem::drawnWidgets() {
    collect();
    std::vector<Drawn> out;
    out.reserve(m_items.size());
    for (const Item& it : m_items)
        out.push_back(
            {it.object, it.graphic, it.frame, it.ctx.alpha, it.ctx.blocks, it.ctx.clipped, it.ctx.clip});
    return out;
}

void UiSystem::onRender() {
    // Without GL nothing is built here; headless callers use buildDrawList directly.
    if (!RenderContext::glAvailable()) return;
    buildDrawList();
    if (!m_renderer) m_renderer = std::make_unique<UiRenderer>();
    m_renderer->draw(m_drawList, Screen::width(), Screen::height(), RenderContext::drawableWidth(),
                     RenderContext::drawableHeight());
}

}  // namespace te
