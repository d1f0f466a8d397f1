/*
 * Makes objects in the builder's scene under a given parent and dresses them as widgets. child,
 * node and fill each add a RectTransform and differ only in how it is laid out: not at all, placed
 * at an anchor, or stretched. image and label are static because they work only on the object they
 * are handed, so they can follow any of the three.
 */
#include "engine/ui/WidgetBuilder.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace te {

GameObject& WidgetBuilder::child(const char* name, GameObject& parent) const {
    GameObject& go = m_scene.createObject(name, &parent.transform());
    go.addComponent<RectTransform>();
    return go;
}

GameObject& WidgetBuilder::node(const char* name, GameObject& parent, Vector2 anchor, Vector2 size,
                                Vector2 pos) const {
    GameObject& go = m_scene.createObject(name, &parent.transform());
    go.addComponent<RectTransform>().place(anchor, size, pos);
    return go;
}

GameObject& WidgetBuilder::fill(const char* name, GameObject& parent) const {
    GameObject& go = m_scene.createObject(name, &parent.transform());
    go.addComponent<RectTransform>().stretch();
    return go;
}

// The sprite is taken by value and moved into the component, so a caller that is done with its
// pointer can move it in.
Image& WidgetBuilder::image(GameObject& go, std::shared_ptr<Sprite> sprite, const Color& c, bool blocks) {
    auto& img = go.addComponent<Image>();
    img.sprite = std::move(sprite);
    img.color = c;
    img.raycastTarget = blocks;
    return img;
}

Text& WidgetBuilder::label(GameObject& go, const std::string& t, float size, const Color& c,
                           TextAlign align) {
    auto& txt = go.addComponent<Text>();
    txt.setText(t);
    txt.fontSize = size;
    txt.color = c;
    txt.alignment = align;
    return txt;
}

Text& WidgetBuilder::labelAt(const char* name, GameObject& parent, Vector2 anchor, Vector2 size, Vector2 pos,
                             const std::string& t, float fontSize, const Color& c) const {
    // No alignment is passed, so label's default of Center applies.
    return label(node(name, parent, anchor, size, pos), t, fontSize, c);
}

}  // namespace te
