#pragma once
// Small widget helpers of the economy's windows: nodes, images, labels, buttons with their click
// feedback, cards and window roots with their opening and closing animation.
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
}  // namespace te
class Velo_Events;

namespace tessera {

struct UiSceneData;

namespace economy_ui {

struct Kit {
    te::Scene& scene;
    const UiSceneData& look;
};

te::GameObject& node(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                     te::Vector2 pos = {0, 0});
te::GameObject& fill(Kit& k, const char* name, te::GameObject& parent);
te::Image& image(te::GameObject& go, std::shared_ptr<te::Sprite> sprite, const te::Color& c, bool blocks);
te::Text& label(te::GameObject& go, const std::string& t, float size, const te::Color& c,
                te::TextAlign align = te::TextAlign::Center);
/// A label on its own node.
te::Text& labelAt(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                  te::Vector2 pos, const std::string& t, float fontSize, const te::Color& c);
/// A rounded button with a drop shadow: a holder named `name` (what code shows and hides) and the
/// face carrying the button, its click sound and tap. `onClick` runs on every click.
te::Button& pill(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                 te::Vector2 pos, const te::Color& color, std::function<void()> onClick);
te::GameObject& holderOf(te::Button& b);
/// A card with a shadow.
te::GameObject& card(Kit& k, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size, te::Vector2 pos);
/// A full-screen window root, inactive, with its group, its Velo_Events and (when `dim`) a dim
/// backdrop that keeps presses off the board; `card` (if any) scales in and out.
Velo_Events& window(Kit& k, const char* name, te::GameObject& parent, bool dim, te::GameObject*& root);
/// The opening and closing animation, once the card exists.
void animate(Kit& k, Velo_Events& ev, te::GameObject* card);
/// A group that fades in and out as one.
Velo_Events& group(Kit& k, te::GameObject& go);

}  // namespace economy_ui
}  // namespace tessera
