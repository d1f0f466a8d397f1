#pragma once
// Widget helpers of the economy's windows: the shared ones, and cards and window roots with their
// opening and closing animation.
#include <functional>
#include <utility>

#include "app/scene/SceneWidgets.h"

class Velo_Events;

namespace tessera {

struct UiSceneData;

namespace economy_ui {

using scene_widgets::fill;
using scene_widgets::holderOf;
using scene_widgets::image;
using scene_widgets::Kit;
using scene_widgets::label;
using scene_widgets::labelAt;
using scene_widgets::node;

/// The shared rounded button, its shadow 6 pixels below it.
inline te::Button& pill(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                        te::Vector2 pos, const te::Color& color, std::function<void()> onClick) {
    return scene_widgets::pill(k, name, parent, anchor, size, pos, color, std::move(onClick), 6);
}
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
