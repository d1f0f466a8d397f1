#pragma once
// The one screen kit: what every window of the game is built from. The engine's widget builder
// gives nodes, images and labels; this adds the game's look on top: the rounded buttons with their
// shadow, click sound and tap, cards, window roots and the one opening and closing animation.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/WidgetBuilder.h"

namespace te {
class Button;
}  // namespace te

namespace tessera {

class Velo_Events;

struct UiSceneData;

class ScreenKit : public te::WidgetBuilder {
public:
    /// How a window's card moves while its group fades in and out.
    struct Motion {
        float openScale = 0.85f;                 ///< the card grows from this to 1 as the window opens
        std::optional<float> closeScale = 0.9f;  ///< it shrinks to this as it closes; none: it keeps its size
    };

    /// Builds in `scene` with the screens' colours, sounds and timings; both must outlive the kit.
    ScreenKit(te::Scene& scene, const UiSceneData& look) : te::WidgetBuilder(scene), m_look(look) {}

    const UiSceneData& look() const { return m_look; }

    /// How far below its button a pill's shadow falls, in reference units.
    float pillShadowDrop = 6;

    /// The click sound and light tap of a button, as the settings allow.
    void feedback(te::GameObject& go) const;
    /// A rounded button with a drop shadow: a holder named `name` (what code shows and hides) with the
    /// shadow and the face, which carries the button; labels and icons go on the face. `onClick` (may be
    /// empty) runs on every click.
    te::Button& pill(const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                     te::Vector2 pos, const te::Color& color, std::function<void()> onClick) const;
    /// A pill `d` units across each way.
    te::Button& roundButton(const char* name, te::GameObject& parent, te::Vector2 anchor, float d,
                            te::Vector2 pos, const te::Color& color, std::function<void()> onClick) const;
    /// A rounded button without shadow or holder: the button is on the node named `name`.
    te::Button& flatPill(const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                         te::Vector2 pos, const te::Color& color) const;
    /// The holder of a pill's button.
    static te::GameObject& holderOf(te::Button& b);
    /// An icon centred on `parent` that takes no presses.
    te::Image& icon(te::GameObject& parent, std::shared_ptr<te::Sprite> sprite, te::Vector2 size,
                    const te::Color& color) const;
    /// The sign of a press that plays a rewarded video, `width` across, centred `pos` from the
    /// centre of `parent`, in the light ink; it takes no presses.
    te::GameObject& videoIcon(te::GameObject& parent, te::Vector2 pos, float width = 34) const;
    /// The sign of what comes as a gift, `width` across, in `color`; it takes no presses.
    te::GameObject& giftIcon(te::GameObject& parent, te::Vector2 pos, float width,
                             const te::Color& color) const;
    /// A label with a soft shadow a few units below it; the shadow follows the label's text.
    te::Text& shadowedLabel(const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                            te::Vector2 pos, const std::string& t, float fontSize,
                            const te::Color& color) const;
    /// A card with a shadow, centred `pos` from `anchor`: a holder named "card" whose face takes presses.
    te::GameObject& card(te::GameObject& parent, te::Vector2 anchor, te::Vector2 size, te::Vector2 pos) const;
    /// A full-screen window root `root`, inactive, with its group and its Velo_Events; with `dim`, a
    /// dim backdrop that keeps presses off what lies beneath. Call animate once its card exists.
    Velo_Events& window(const char* name, te::GameObject& parent, bool dim, te::GameObject*& root) const;
    /// Makes `go` a group that fades in and out as one.
    Velo_Events& group(te::GameObject& go) const;
    /// The window's opening and closing: its group fades and `card` (may be null) scales by `motion`, in
    /// the look's window times; it closes within its disableTime. Does nothing on an object without a group.
    void animate(Velo_Events& ev, te::GameObject* card, Motion motion) const;
    /// The same with the usual motion.
    void animate(Velo_Events& ev, te::GameObject* card) const;

private:
    const UiSceneData& m_look;
};

}  // namespace tessera
