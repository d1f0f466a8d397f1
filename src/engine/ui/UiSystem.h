#pragma once
// The screen layer: canvases of widgets drawn after the 3D scene (order 200, after the renderer's
// 100), in canvas order and then hierarchy order, later siblings on top. Inactive objects are
// neither drawn nor hit. Presses go to the topmost raycast target under the pointer; the touch
// detector gets those that nothing takes. Layout and hit testing work the same headless; only the
// drawing needs a GL context.
//
// The widgets: Canvas (a screen layer's root), RectTransform (anchors, pivot, size), CanvasGroup
// (alpha and input for a subtree), Image (colour, fill amount, sprite), Text (lines, wrapping,
// "<sprite=0>"), Button, Toggle, TouchDetector, NavigationView and NavigationButton (screens),
// ScrollRect and RectMask (scroll lists), UiTween (tween shortcuts), NativeDialogs (busy
// indicator and alerts), UiShowcase (a sample HUD).
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace te {

class Scene;
class Canvas;
class Graphic;
class Selectable;
class TouchDetector;
class ScrollRect;
class DialogLayer;
class UiRenderer;

class UiSystem : public SceneSystem {
public:
    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    int order() const override { return 200; }
    bool onInput(const InputEvent& e) override;
    void onRender() override;
    void onUpdate(float dt, float unscaledDt) override;

    /// What a press at a screen point would reach.
    struct Hit {
        GameObject* object = nullptr;  ///< the topmost raycast target, or null
        Selectable* handler =
            nullptr;                ///< the selectable that would get the press (may be the touch detector)
        bool interactable = false;  ///< the handler would act on it
    };
    Hit hitTest(Vector2 screen);

    /// Lays out every visible widget and fills the draw list (what onRender uploads).
    const UiDrawList& buildDrawList();

    /// One drawn widget as the layout places it.
    struct Drawn {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;
        UiFrame frame;
        float groupAlpha = 1;  ///< product of the groups above it (its own colour not included)
        bool blocksPresses = true;
        bool clipped = false;
        UiRect clip;  ///< screen pixels, when clipped by a mask above it
    };
    /// Lays out every visible widget and lists them in draw order, the last on top: for tools that
    /// inspect what a screen shows.
    std::vector<Drawn> drawnWidgets();
    /// The dialogs layer of this scene (busy indicator, alerts).
    DialogLayer& dialogs();

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void addTouchDetector(TouchDetector& t);
    void removeTouchDetector(TouchDetector& t);
    /// Next creation index for canvases (stable draw order for equal sort orders).
    uint64_t nextCanvasIndex() { return ++m_canvasCounter; }

private:
    /// Inherited down the hierarchy while collecting.
    struct Context {
        float alpha = 1;
        bool interactable = true;
        bool blocks = true;
        bool clipped = false;
        UiRect clip;
    };
    struct Item {
        GameObject* object;
        Graphic* graphic;
        UiFrame frame;
        Context ctx;
    };
    struct Press {
        int pointer;
        Ref<Selectable> target;  ///< may be null (a press on a scroll list's picture)
        Ref<ScrollRect> scroll;  ///< the scroll list a drag moves, may be null
        Vector2 start, last;
        float time = 0;  ///< real clock at the press
        bool dragging = false;
    };
    /// Where a press lands: the hit, plus the scroll list around it.
    Hit hitTest(Vector2 screen, ScrollRect** scroll);
    void collect();
    void walk(GameObject& go, const UiFrame& frame, Context ctx);
    bool pointerDown(const InputEvent& e);
    bool pointerUp(const InputEvent& e);
    void pointerMove(const InputEvent& e);
    TouchDetector* activeTouchDetector() const;

    Scene& m_scene;
    std::vector<Ref<Canvas>> m_canvases;
    std::vector<Canvas*> m_sorted;
    std::vector<Ref<TouchDetector>> m_detectors;
    std::vector<Item> m_items;
    std::vector<Press> m_presses;
    UiDrawList m_drawList;
    std::unique_ptr<DialogLayer> m_dialogs;
    std::unique_ptr<UiRenderer> m_renderer;
    uint64_t m_canvasCounter = 0;
};

}  // namespace te
