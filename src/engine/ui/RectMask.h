#pragma once
#include "engine/core/Component.h"

namespace te {

/// Cuts the drawing of everything below it (and its own graphics) to its rectangle's screen
/// bounds, and presses outside that rectangle miss them: the window of a scroll list.
class RectMask : public Component {};

}  // namespace te
