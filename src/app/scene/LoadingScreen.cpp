/*
 * Builds the loading window on a canvas of its own, with a title, a caption, a progress bar and a
 * percentage label, and hands the changing parts to a Custom_ScreenLoader. The window starts
 * hidden with an empty bar, while the loader ends up active. The scene creates the objects, and
 * the caller gets a reference to the loader.
 */
#include "app/scene/LoadingScreen.h"

#include <string>

#include "app/scene/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Custom_ScreenLoader.h"

namespace tessera {

namespace {

te::GameObject& widget(te::Scene& s, const char* name, te::GameObject& parent, te::Vector2 anchor,
                       te::Vector2 size, te::Vector2 pos = {0, 0}) {
    auto& go = s.createObject(name, &parent.transform());
    go.addComponent<te::RectTransform>().place(anchor, size, pos);
    return go;
}

te::Image& image(te::GameObject& go, std::shared_ptr<te::Sprite> sprite, const te::Color& c) {
    auto& img = go.addComponent<te::Image>();
    img.sprite = std::move(sprite);
    img.color = c;
    // Pictures made here do not take presses; the setting applies to the full-screen background
    // too.
    img.raycastTarget = false;
    return img;
}

te::Text& label(te::GameObject& go, const std::string& t, float size, const te::Color& c) {
    auto& txt = go.addComponent<te::Text>();
    txt.setText(t);
    txt.fontSize = size;
    txt.color = c;
    txt.alignment = te::TextAlign::Center;
    return txt;
}

}  // namespace

Custom_ScreenLoader& buildLoadingScreen(te::Scene& scene, const UiSceneData& data) {
    const auto& d = data;
    auto& canvasGo = scene.createObject("LoadingCanvas");
    canvasGo.addComponent<te::Canvas>().sortOrder = 900;

    auto& window = scene.createObject("loadingWindow", &canvasGo.transform());
    window.addComponent<te::RectTransform>().stretch();
    window.setActive(false);
    image(window, nullptr, d.colors.ink);
    label(widget(scene, "title", window, {0.5f, 0.62f}, {520, 120}), d.texts.title, 92, d.colors.accent);
    label(widget(scene, "lbl_Loading", window, {0.5f, 0.36f}, {480, 50}), d.texts.loading, 34, d.colors.light);

    auto& track = widget(scene, "track", window, {0.5f, 0.3f}, {320, 30});
    image(track, UiArt::roundRect(320, 30, 15), d.colors.track);
    // At 310 by 20 inside the 320 by 30 track, the centred fill leaves a 5 unit border on each
    // side.
    auto& fillGo = widget(scene, "img_Loading", track, {0.5f, 0.5f}, {310, 20});
    te::Image& fill = image(fillGo, UiArt::roundRect(310, 20, 10), d.colors.fill);
    fill.type = te::Image::Type::Filled;
    fill.setFillAmount(0);
    te::Text& percent =
        label(widget(scene, "lbl_Percentage", window, {0.5f, 0.25f}, {200, 44}), "", 30, d.colors.light);

    // The loader's object has no parent, so hiding the window does not deactivate the loader with
    // it.
    auto& go = scene.createObject("Custom_ScreenLoader");
    // Keep the object inactive until the three fields are set, so that the loader first becomes
    // active with its window, bar and label in place.
    go.setActive(false);
    auto& loader = go.addComponent<Custom_ScreenLoader>();
    loader.loadingWindow = &window;
    loader.img_Loading = &fill;
    loader.lbl_Percentage = &percent;
    go.setActive(true);
    return loader;
}

}  // namespace tessera
