#pragma once
// Where a test finds the game of this build: its binary and its shipped assets, named here only.
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace te::testing {

/// The `tessera` binary of this build.
std::string gameBinary();
/// The `tessera-collector` binary of this build.
std::string collectorBinary();
/// The assets folder the game ships with (data/, levels/, sounds/ …).
std::string shippedAssets();
/// How to start the game binary with `args` (stdout to a pipe, stderr nowhere, unless changed).
ChildProcess::Options gameProcess(std::vector<std::string> args);

}  // namespace te::testing
