/*
 * Assembles an inactive window with a title, a caption and a progress bar, then binds it to a
 * Custom_ScreenLoader on a separate object. The loader drives the window, the bar and the
 * percentage text through the three references set here.
 */
#include "app/scene/LoadingScreen.h"

#include "app/scene/ScreenKit.h"
#include "app/scene/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Custom_ScreenLoader.h"

namespace tessera {

Custom_ScreenLoader& buildLoadingScreen(te::Scene& scene, const UiSceneData& data) {
    const auto& d = data;
    auto& canvasGo = scene.createObject("LoadingCanvas");
    canvasGo.addComponent<te::Canvas>().sortOrder = 900;

    // Nothing here takes presses: a touch goes to the game.
    const ScreenKit kit(scene, d);
    te::GameObject& window = kit.fill("loadingWindow", canvasGo);
    // Switched off before its contents are added, so the window stays hidden unless the loader
    // shows it.
    window.setActive(false);
    kit.image(window, nullptr, d.colors.ink, false);
    kit.labelAt("title", window, {0.5f, 0.62f}, {520, 120}, {0, 0}, d.texts.title, 92, d.colors.accent);
    kit.labelAt("lbl_Loading", window, {0.5f, 0.36f}, {480, 50}, {0, 0}, d.texts.loading, 34, d.colors.light);

    te::GameObject& track = kit.node("track", window, {0.5f, 0.3f}, {320, 30});
    kit.image(track, UiArt::roundRect(320, 30, 15), d.colors.track, false);
    // Centred in the 320 by 30 track, the 310 by 20 bar leaves a 5 pixel rim on every side. Each
    // corner radius is half its height, which rounds both ends fully.
    te::Image& fill = kit.image(kit.node("img_Loading", track, {0.5f, 0.5f}, {310, 20}),
                                UiArt::roundRect(310, 20, 10), d.colors.fill, false);
    fill.type = te::Image::Type::Filled;
    fill.setFillAmount(0);
    te::Text& percent =
        kit.labelAt("lbl_Percentage", window, {0.5f, 0.25f}, {200, 44}, {0, 0}, "", 30, d.colors.light);

    // The object is inactive while the component is added and bound, so the loader becomes active
    // only with all three references in place.
    auto& go = scene.createObject("Custom_ScreenLoader");
    go.setActive(false);
    auto& loader = go.addComponent<Custom_ScreenLoader>();
    loader.loadingWindow = &window;
    loader.img_Loading = &fill;
    loader.lbl_Percentage = &percent;
    go.setActive(true);
    return loader;
}

}  // namespace tessera
