#pragma once
#include <string>

#include "app/run/AppOptions.h"
#include "app/scene/SceneBuilder.h"

namespace tessera {

/// The shipped assets folder: --assets, else "assets" beside the binary or one of its parents (a build
/// tree), else the source tree the binary was built from. Empty when none holds assets/data.
std::string findAssetsDir(const AppOptions& options);

/// The persistent data folder: --data-dir, else $XDG_DATA_HOME/tessera, else ~/.local/share/tessera.
/// Created when missing; empty (with a message on stderr) when it cannot be.
std::string findDataDir(const AppOptions& options);

/// The same folder for commands that only read it: never created; empty (with a message on stderr)
/// when it does not exist.
std::string findExistingDataDir(const AppOptions& options);

/// The sources an app run uses: --assets / --data-dir / --catalog or their defaults.
SceneSources sourcesFor(const AppOptions& options);

}  // namespace tessera
