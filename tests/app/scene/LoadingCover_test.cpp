// The game camera draws nothing in the first frame while the opening loading window covers the
// screen, and draws from the second frame on; without that window it always draws.
#include "app/scene/LoadingCover.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/Camera.h"
#include "ui/Custom_ScreenLoader.h"

using tessera::Custom_ScreenLoader;
using tessera::LoadingCover;

TEST(LoadingCover, TheCameraSkipsOnlyTheFirstFrameUnderTheLoadingWindow) {
    for (const bool windowUp : {true, false}) {
        SCOPED_TRACE(windowUp ? "under the loading window" : "without it");
        te::SceneRunner runner(1.0f / 60);
        te::Scene& scene = runner.scene();
        auto& camera = scene.createObject("Main Camera").addComponent<te::Camera>();
        te::GameObject& window = scene.createObject("loadingWindow");
        window.setActive(windowUp);
        te::GameObject& loaderGo = scene.createObject("Custom_ScreenLoader");
        loaderGo.setActive(false);
        auto& loader = loaderGo.addComponent<Custom_ScreenLoader>();
        loader._DISABLE_MODE =
            windowUp ? Custom_ScreenLoader::DISABLE_MODE::NONE : Custom_ScreenLoader::DISABLE_MODE::GLOBAL;
        loader.loadingWindow = &window;
        loaderGo.setActive(true);
        auto& cover = scene.createObject("LoadingCover").addComponent<LoadingCover>();
        cover.camera = &camera;
        cover.loader = &loader;

        runner.step();
        EXPECT_EQ(camera.enabled(), !windowUp);
        runner.step();
        EXPECT_TRUE(camera.enabled());
        EXPECT_TRUE(window.activeSelf() == windowUp);  // the window itself goes as before, later
    }
}
