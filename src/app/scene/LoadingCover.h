#pragma once
// The game camera under the opening loading window, which covers the whole screen: in the first
// frame the camera draws nothing (that frame drew the board, its shadows and their shaders under the
// window for nothing, and it is the frame the player waits for); it draws from the second frame on,
// still under the window, so the board is there long before the window goes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class Camera;
}

namespace tessera {

class Custom_ScreenLoader;

class LoadingCover : public te::Component {
public:
    te::Ref<te::Camera> camera;
    te::Ref<Custom_ScreenLoader> loader;

    void Start() override;
    void Update() override;
};

}  // namespace tessera
