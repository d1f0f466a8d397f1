#pragma once
// Tween shortcuts for widgets, on the tween module's generic tweens. Each tween ends with the
// widget it moves (when its component is destroyed).
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/tween/Tween.h"

namespace te {

class Graphic;
class Image;
class CanvasGroup;
class RectTransform;

class UiTween {
public:
    /// The widget's colour, alpha included, to `end`.
    static Tween color(Graphic& g, const Color& end, float duration);
    /// The widget's alpha to `end`; its red, green and blue stay.
    static Tween fade(Graphic& g, float end, float duration);
    /// A group's alpha to `end`.
    static Tween fade(CanvasGroup& g, float end, float duration);
    /// An image's fill amount to `end` (0 to 1).
    static Tween fillAmount(Image& img, float end, float duration);
    /// A widget's anchored position to `end`, in reference units.
    static Tween anchorPos(RectTransform& rt, Vector2 end, float duration);
};

}  // namespace te
