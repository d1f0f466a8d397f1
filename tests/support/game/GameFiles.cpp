/*
 * Joins folders fixed at compile time with the names of the binaries and assets, and prepares a
 * launch of the game.
 */
#include "support/game/GameFiles.h"

namespace te::testing {

std::string gameBinary() {
    return std::string(TESSERA_BINARY_DIR) + "/tessera";
}

std::string collectorBinary() {
    return std::string(TESSERA_BINARY_DIR) + "/tessera-collector";
}

std::string shippedAssets() {
    return std::string(TESSERA_SOURCE_DIR) + "/assets";
}

ChildProcess::Options gameProcess(std::vector<std::string> args) {
    ChildProcess::Options o;
    o.argv = std::move(args);
    // The program comes first in argv, so callers pass only its arguments.
    o.argv.insert(o.argv.begin(), gameBinary());
    return o;
}

}  // namespace te::testing
