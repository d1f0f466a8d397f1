/*
 * Turns multi-touch off once, in Start, through a global input setting.
 */
#include "level/SwipeControl.h"

#include "engine/input/InputState.h"

namespace tessera {

void SwipeControl::Start() {
    te::Input::setMultiTouchEnabled(false);
}

}  // namespace tessera
