#pragma once
// What a screen shows a player, as a list of elements (texts, buttons, cards, windows, the board,
// strike-through lines) with their screen rectangles, and the layout faults among them: texts on
// top of each other, an element that overlaps another without sitting inside its own button, card
// or window, a text too big for its box or with letters the font lacks, a text or button over the board that
// no card carries, and a strike-through that does not span its label. `tessera screens --check` and its tests
// read these.
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace te {
class Scene;
}

namespace tessera {

/// One visible element. Rectangles are in image pixels: origin top left, y down.
struct ScreenElement {
    enum class Kind { Text, Button, Card, Window, Board, Line };
    Kind kind = Kind::Text;
    std::string name;    ///< the object's path under its canvas, "SettingsWindow/card/face/label"
    std::string text;    ///< texts only
    te::UiRect rect;     ///< the element's box (for a text: its label's rectangle)
    te::UiRect ink;      ///< where a text's lines are drawn; the box for everything else
    bool fits = true;    ///< a text's lines fit its box
    bool drawable = true;  ///< the font has every letter of the text (else it shows question marks)
    bool panel =
        false;  ///< a window drawn as one picture (a dialog): it carries what is on it, as a card does
    int container = -1;  ///< index of the nearest button, card or window around it; -1: none
    int label = -1;      ///< a line: index of the text it strikes through
};

const char* kindName(ScreenElement::Kind k);

class ScreenCheck {
public:
    /// The visible elements of the scene's screen layer at its current layout, `width` x `height`
    /// pixels: those no window drawn above hides, inside the screen and not clipped away; first of
    /// them the board of the level, walls included, as the main camera shows it.
    static std::vector<ScreenElement> collect(te::Scene& scene, int width, int height);
    /// One line per fault, naming the elements; empty when the screen is clean.
    static std::vector<std::string> violations(const std::vector<ScreenElement>& elements);
    /// Whether rectangles share more than `slack` pixels each way (touching edges do not count).
    static bool overlap(const te::UiRect& a, const te::UiRect& b, float slack = 1.0f);
    /// Whether `inner` lies inside `outer`, `slack` pixels allowed over each edge.
    static bool inside(const te::UiRect& inner, const te::UiRect& outer, float slack = 1.0f);
};

}  // namespace tessera
