/*
 * Each shortcut gives the generic tween a getter, a setter and an end value for one property of a
 * widget. The lambdas hold a plain pointer, so the widget is also passed as the tween's target,
 * which ties the tween to it.
 */
#include "engine/ui/UiTween.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace te {

Tween UiTween::color(Graphic& g, const Color& end, float duration) {
    Graphic* p = &g;
    return Tween::to<Color>(
        p, [p] { return p->color; }, [p](const Color& c) { p->color = c; }, end, duration);
}

Tween UiTween::fade(Graphic& g, float end, float duration) {
    Graphic* p = &g;
    // Writes the alpha channel alone, whereas color() writes all four, so the two would compete
    // for alpha on the same graphic.
    return Tween::to<float>(
        p, [p] { return p->color.a; }, [p](float a) { p->color.a = a; }, end, duration);
}

Tween UiTween::fade(CanvasGroup& g, float end, float duration) {
    CanvasGroup* p = &g;
    return Tween::to<float>(
        p, [p] { return p->alpha; }, [p](float a) { p->alpha = a; }, end, duration);
}

Tween UiTween::fillAmount(Image& img, float end, float duration) {
    Image* p = &img;
    return Tween::to<float>(
        p, [p] { return p->fillAmount(); }, [p](float f) { p->setFillAmount(f); }, end, duration);
}

Tween UiTween::anchorPos(RectTransform& rt, Vector2 end, float duration) {
    RectTransform* p = &rt;
    return Tween::to<Vector2>(
        p, [p] { return p->anchoredPosition(); }, [p](Vector2 v) { p->setAnchoredPosition(v); }, end,
        duration);
}

}  // namespace te
