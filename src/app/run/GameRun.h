#pragma once
#include "app/run/AppOptions.h"

namespace tessera {

/// Runs the game: a window, or headless on the virtual clock. Returns the exit code.
int runGame(const AppOptions& options);

}  // namespace tessera
