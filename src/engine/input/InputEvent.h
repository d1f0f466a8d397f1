#pragma once
#include "engine/math/Types.h"

namespace te {

/// Keys the game reacts to; anything else arrives as Other with its platform code.
enum class Key { Escape, Space, Return, Backspace, Tab, Left, Right, Up, Down, F1, Other };

/// One input event, from the window or from a script. Positions are screen pixels with the
/// origin at the bottom left and y up.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Type type = Type::PointerMove;
    Vector2 position{0, 0};
    int pointer = 0;  // finger id; the mouse is finger 0
    Key key = Key::Other;
    int keyCode = 0;
};

}  // namespace te
