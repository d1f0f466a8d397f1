#pragma once
// Makes the whole game follow one finger: multi-touch input is switched off at the first frame.
#include "engine/core/Component.h"

namespace tessera {

class SwipeControl : public te::Component {
public:
    enum class _SWIPE_DIRECTOIN { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3, NONE = 4 };

    void Start() override;
};

}  // namespace tessera
