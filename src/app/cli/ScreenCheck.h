#pragma once
// What a screen shows a player, as a list of elements (texts, buttons, cards, windows) with their
// screen rectangles, and the layout faults among them: texts on top of each other, an element that
// overlaps another without sitting inside its own button, card or window, and a text too big for
// its box. `tessera screens --check` and its tests read these.
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace te {
class Scene;
}

namespace tessera {

/// One visible element. Rectangles are in image pixels: origin top left, y down.
struct ScreenElement {
    enum class Kind { Text, Button, Card, Window };
    Kind kind = Kind::Text;
    std::string name;    ///< the object's path under its canvas, "SettingsWindow/card/face/label"
    std::string text;    ///< texts only
    te::UiRect rect;     ///< the element's box (for a text: its label's rectangle)
    te::UiRect ink;      ///< where a text's lines are drawn; the box for everything else
    bool fits = true;    ///< a text's lines fit its box
    int container = -1;  ///< index of the nearest button, card or window around it; -1: none
};

const char* kindName(ScreenElement::Kind k);

class ScreenCheck {
public:
    /// The visible elements of the scene's screen layer at its current layout, `width` x `height`
    /// pixels: those no window drawn above hides, inside the screen and not clipped away.
    static std::vector<ScreenElement> collect(te::Scene& scene, int width, int height);
    /// One line per fault, naming the elements; empty when the screen is clean.
    static std::vector<std::string> violations(const std::vector<ScreenElement>& elements);
    /// Whether rectangles share more than `slack` pixels each way (touching edges do not count).
    static bool overlap(const te::UiRect& a, const te::UiRect& b, float slack = 1.0f);
    /// Whether `inner` lies inside `outer`, `slack` pixels allowed over each edge.
    static bool inside(const te::UiRect& inner, const te::UiRect& outer, float slack = 1.0f);
};

}  // namespace tessera
