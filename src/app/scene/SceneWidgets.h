#pragma once
// The widget helpers the screen builders share: nodes, images, labels and the rounded button with its
// shadow, click sound and tap.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/ui/Text.h"

namespace te {
class Scene;
class GameObject;
class Image;
class Button;
class Sprite;
class CanvasGroup;
}  // namespace te
class Velo_Events;

namespace tessera {

struct UiSceneData;

namespace scene_widgets {

/// What every helper needs: the scene to build in and the screens' look.
struct Kit {
    te::Scene& scene;
    const UiSceneData& look;
};

/// A node under `parent`, placed at `anchor` with `size`, offset by `pos`.
te::GameObject& node(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                     te::Vector2 pos = {0, 0});
/// A node stretched over its parent.
te::GameObject& fill(Kit& k, const char* name, te::GameObject& parent);
te::Image& image(te::GameObject& go, std::shared_ptr<te::Sprite> sprite, const te::Color& c, bool blocks);
te::Text& label(te::GameObject& go, const std::string& t, float size, const te::Color& c,
                te::TextAlign align = te::TextAlign::Center);
/// A label on its own node.
te::Text& labelAt(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                  te::Vector2 pos, const std::string& t, float fontSize, const te::Color& c);
/// A rounded button with a drop shadow `shadowDrop` pixels below it: a holder named `name` (what code
/// shows and hides) and the face carrying the button, its click sound and tap. `onClick` runs on every
/// click.
te::Button& pill(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                 te::Vector2 pos, const te::Color& color, std::function<void()> onClick, float shadowDrop);
/// The holder of a pill's button.
te::GameObject& holderOf(te::Button& b);
/// A window's opening and closing animations: `group` fades and `card` (if any) scales, in `open`
/// seconds and, when it closes, within the window's disableTime of `close` seconds.
void animateWindow(Velo_Events& ev, te::CanvasGroup& group, te::GameObject* card, float open, float close);

}  // namespace scene_widgets
}  // namespace tessera
