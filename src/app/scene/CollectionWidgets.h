#pragma once
// Small widget helpers shared by the collection's windows.
#include <functional>
#include <utility>

#include "app/scene/SceneWidgets.h"
#include "ui/UiSceneData.h"

namespace tessera::collection_ui {

using scene_widgets::fill;
using scene_widgets::holderOf;
using scene_widgets::image;
using scene_widgets::Kit;
using scene_widgets::label;
using scene_widgets::node;

/// The shared rounded button, its shadow 5 pixels below it.
inline te::Button& pill(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                        te::Vector2 pos, const te::Color& color, std::function<void()> onClick) {
    return scene_widgets::pill(k, name, parent, anchor, size, pos, color, std::move(onClick), 5);
}
/// A window root: full screen, inactive, with its group and its opening/closing animation.
te::GameObject& windowRoot(Kit& k, const char* name, te::GameObject& parent, te::GameObject* card);
/// Adds the animation once the card exists.
void animate(Kit& k, te::GameObject& root, te::GameObject* card);

}  // namespace tessera::collection_ui
