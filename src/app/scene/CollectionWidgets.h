#pragma once
// Small widget helpers shared by the collection's windows.
#include <functional>
#include <memory>
#include <string>

#include "ui/UiSceneData.h"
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

namespace tessera::collection_ui {

struct Kit {
    te::Scene& scene;
    const UiSceneData& ui;
};

te::GameObject& node(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                     te::Vector2 pos = {0, 0});
te::GameObject& fill(Kit& k, const char* name, te::GameObject& parent);
te::Image& image(te::GameObject& go, std::shared_ptr<te::Sprite> sprite, const te::Color& c, bool blocks);
te::Text& label(te::GameObject& go, const std::string& t, float size, const te::Color& c,
                te::TextAlign align = te::TextAlign::Center);
/// A rounded button with a drop shadow under a holder named `name` (what code shows and hides);
/// the button is on its face, the holder's only child with a Button.
te::Button& pill(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                 te::Vector2 pos, const te::Color& color, std::function<void()> onClick);
/// The holder of a pill's button.
te::GameObject& holderOf(te::Button& b);
/// A window root: full screen, inactive, with its group and its opening/closing animation.
te::GameObject& windowRoot(Kit& k, const char* name, te::GameObject& parent, te::GameObject* card);
/// Adds the animation once the card exists.
void animate(Kit& k, te::GameObject& root, te::GameObject* card);

}  // namespace tessera::collection_ui
