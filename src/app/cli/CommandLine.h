#pragma once
#include "app/run/AppOptions.h"

namespace tessera {

/// Parses the command line and runs the game or the chosen sub-command; returns the exit code.
int runCommandLine(int argc, char** argv);

}  // namespace tessera
