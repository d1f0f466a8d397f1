#include "app/scene/SceneWidgets.h"

#include <utility>

#include "app/scene/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UI_Button_Haptic.h"
#include "ui/UI_Button_Sound.h"
#include "ui/UiSceneData.h"

namespace tessera::scene_widgets {

te::GameObject& node(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                     te::Vector2 pos) {
    te::GameObject& go = k.scene.createObject(name, &parent.transform());
    go.addComponent<te::RectTransform>().place(anchor, size, pos);
    return go;
}

te::GameObject& fill(Kit& k, const char* name, te::GameObject& parent) {
    te::GameObject& go = k.scene.createObject(name, &parent.transform());
    go.addComponent<te::RectTransform>().stretch();
    return go;
}

te::Image& image(te::GameObject& go, std::shared_ptr<te::Sprite> sprite, const te::Color& c, bool blocks) {
    auto& img = go.addComponent<te::Image>();
    img.sprite = std::move(sprite);
    img.color = c;
    img.raycastTarget = blocks;
    return img;
}

te::Text& label(te::GameObject& go, const std::string& t, float size, const te::Color& c, te::TextAlign align) {
    auto& txt = go.addComponent<te::Text>();
    txt.setText(t);
    txt.fontSize = size;
    txt.color = c;
    txt.alignment = align;
    return txt;
}

te::Text& labelAt(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                  te::Vector2 pos, const std::string& t, float fontSize, const te::Color& c) {
    return label(node(k, name, parent, anchor, size, pos), t, fontSize, c);
}

te::Button& pill(Kit& k, const char* name, te::GameObject& parent, te::Vector2 anchor, te::Vector2 size,
                 te::Vector2 pos, const te::Color& color, std::function<void()> onClick, float shadowDrop) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    te::GameObject& holder = node(k, name, parent, anchor, size, pos);
    te::GameObject& sh = node(k, "shadow", holder, {0.5f, 0.5f}, size, {0, -shadowDrop});
    image(sh, UiArt::roundRect(w, h, h / 2), k.look.colors.shadow, false);
    te::GameObject& face = fill(k, "face", holder);
    image(face, UiArt::roundRect(w, h, h / 2), color, true);
    auto& b = face.addComponent<te::Button>();
    if (onClick) b.onClick += std::move(onClick);
    auto& snd = face.addComponent<UI_Button_Sound>();
    snd.clip = k.look.click.clip;
    snd.volume = k.look.click.volume;
    face.addComponent<UI_Button_Haptic>().type = HAPTIC_TYPE::LIGHT;
    return b;
}

te::GameObject& holderOf(te::Button& b) {
    return b.transform().parent()->gameObject();
}

}  // namespace tessera::scene_widgets
