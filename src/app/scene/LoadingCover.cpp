#include "app/scene/LoadingCover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "ui/Custom_ScreenLoader.h"

namespace tessera {

void LoadingCover::Start() {
    const Custom_ScreenLoader* l = loader.get();
    const te::GameObject* window = l ? l->loadingWindow.get() : nullptr;
    // Only an opening window covers the screen; without one the camera draws from the start.
    if (te::Camera* c = camera.get();
        c && window && window->activeInHierarchy() && scene().clock().frameCount <= 1)
        c->setEnabled(false);
}

void LoadingCover::Update() {
    // The first frame's update runs before it is drawn: the camera comes back in the next one.
    if (scene().clock().frameCount <= 1) return;
    if (te::Camera* c = camera.get()) c->setEnabled(true);
    setEnabled(false);
}

}  // namespace tessera
