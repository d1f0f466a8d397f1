#pragma once
// Turns a carousel model slowly while it is the centred one: one degree about its own up axis
// every frame while enabled.
#include "engine/core/Component.h"

namespace tessera {

class PreviewRotator : public te::Component {
public:
    void Update() override;
};

}  // namespace tessera
