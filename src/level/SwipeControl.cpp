/*
 * Changes one global input setting at start, keeping no state.
 */
#include "level/SwipeControl.h"

#include "engine/input/InputState.h"

void SwipeControl::Start() {
    te::Input::setMultiTouchEnabled(false);
}
