/*
 * Turns the options and the environment into the folders a run reads and writes. A folder named by
 * an option wins unchecked; otherwise the candidates are tried in a fixed order. A lookup that
 * fails returns an empty string, which callers must test for. sourcesFor runs both lookups, so
 * calling it also creates the data folder.
 */
#include "app/run/Paths.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tessera {

namespace {

// Either sub-folder is enough. With the error code, a missing path counts as no instead of
// throwing.
bool holdsAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "data", ec) || fs::is_directory(dir / "levels", ec);
}

// Empty when the link cannot be read; the upward search in findAssetsDir then makes no pass at
// all.
fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : exe.parent_path();
}

}  // namespace

std::string findAssetsDir(const AppOptions& options) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    // An installed or built binary looks upwards first, so a copied tree finds its own assets.
    for (fs::path dir = executableDir(); !dir.empty(); dir = dir.parent_path()) {
        if (holdsAssets(dir / "assets")) return (dir / "assets").string();
        // The root is its own parent, so the loop would never end without this. From /opt/t/bin it
        // tries /opt/t/bin/assets, /opt/t/assets, /opt/assets, then /assets.
        if (dir == dir.root_path()) break;
    }
    fs::path source = fs::path(TESSERA_SOURCE_DIR_DEFAULT) / "assets";
    if (holdsAssets(source)) return source.string();
    return {};
}

namespace {

// A variable that is set but empty counts as unset. With neither variable, the folder depends on
// where the program was started.
fs::path dataDirPath(const AppOptions& options) {
    fs::path dir;
    if (!options.dataDir.empty()) {
        dir = options.dataDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "tessera";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "tessera";
    } else {
        dir = fs::current_path() / "tessera-data";
    }
    return dir;
}

}  // namespace

std::string findExistingDataDir(const AppOptions& options) {
    const fs::path dir = dataDirPath(options);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "tessera: there is no data folder %s (nothing has been stored there)\n", dir.c_str());
        return {};
    }
    return dir.string();
}

std::string findDataDir(const AppOptions& options) {
    const fs::path dir = dataDirPath(options);
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "tessera: cannot create the data folder %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return {};
    }
    return dir.string();
}

SceneSources sourcesFor(const AppOptions& o) {
    SceneSources s;
    s.assetsDir = findAssetsDir(o);
    s.dataDir = findDataDir(o);
    s.catalogDir = o.catalogDir;
    s.headless = o.headless;
    s.settingsServer = o.settingsServer;
    s.settingsVersion = o.settingsVersion;
    s.remoteConfig = o.remoteConfig;
    s.analyticsUrl = o.analyticsUrl;
    s.cloudDir = o.cloudDir;
    return s;
}

}  // namespace tessera
