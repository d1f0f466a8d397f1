#pragma once
// The widgets every screen is made of, built in one way: a node is an object with a rect under its
// parent; images and labels go on nodes. The engine's own dialogs use it, and the game's screen kit
// builds its windows, cards and buttons on it.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/ui/Text.h"

namespace te {

class Scene;
class GameObject;
class Image;
class Sprite;

class WidgetBuilder {
public:
    /// Builds in `scene`, which must outlive the builder.
    explicit WidgetBuilder(Scene& scene) : m_scene(scene) {}

    Scene& scene() const { return m_scene; }

    /// A node under `parent` with a rect left for the caller to lay out.
    GameObject& child(const char* name, GameObject& parent) const;
    /// A node under `parent`, centred `pos` reference units from `anchor`, `size` units large.
    GameObject& node(const char* name, GameObject& parent, Vector2 anchor, Vector2 size,
                     Vector2 pos = {0, 0}) const;
    /// A node stretched over its parent.
    GameObject& fill(const char* name, GameObject& parent) const;
    /// An image on `go`: `sprite` (null: a plain rectangle) tinted `c`; `blocks` makes it take presses.
    static Image& image(GameObject& go, std::shared_ptr<Sprite> sprite, const Color& c, bool blocks);
    /// A label on `go`, `size` reference units high.
    static Text& label(GameObject& go, const std::string& t, float size, const Color& c,
                       TextAlign align = TextAlign::Center);
    /// A centred label on a node of its own.
    Text& labelAt(const char* name, GameObject& parent, Vector2 anchor, Vector2 size, Vector2 pos,
                  const std::string& t, float fontSize, const Color& c) const;

private:
    Scene& m_scene;
};

}  // namespace te
