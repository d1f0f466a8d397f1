#include "app/cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/cli/Commands.h"
#include "app/run/GameRun.h"

namespace tessera {

int runCommandLine(int argc, char** argv) {
    AppOptions o;
    CLI::App app{"Tessera: push the cubes into the holes until the picture is complete."};
    app.set_version_flag("--version", std::string("tessera ") + TESSERA_VERSION_STRING);
    app.add_flag("--headless", o.headless, "Run without a window or sound, on a virtual clock");
    app.add_option("--frame-dt", o.frameDt, "Seconds per frame in headless runs")->check(CLI::PositiveNumber);
    app.add_option("--seconds", o.seconds, "Stop after this many simulated seconds")->check(CLI::NonNegativeNumber);
    app.add_option("--levels", o.levels, "Stop after this many completed levels")->check(CLI::NonNegativeNumber);
    app.add_flag("--autoplay", o.autoplay, "Let the bot play, through the same input path as a finger");
    app.add_option("--size", [&o](const CLI::results_t& r) {
           int w = 0, h = 0;
           char x = 0;
           if (r.size() != 1 || std::sscanf(r[0].c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') ||
               w < 64 || h < 64 || w > 8192 || h > 8192)
               return false;
           o.width = w;
           o.height = h;
           return true;
       }, "Window or screen size, WxH (default 540x960)")->type_name("WxH");
    app.add_option("--screenshot", o.screenshot, "Write what the player sees at the end of the run to this PNG");
    app.add_option("--data-dir", o.dataDir, "Persistent data folder (default $XDG_DATA_HOME/tessera)");
    app.add_option("--catalog", o.catalogDir, "Use the PNG pictures of this folder as the level catalogue");
    app.add_option("--assets", o.assetsDir, "Folder of the game's assets (default: found next to the binary)");
    app.add_option("--settings-server", o.settingsServer, "Download the settings file from this server");
    app.add_option("--settings-version", o.settingsVersion, "Settings version this run announces");
    app.add_option("--cloud-dir", o.cloudDir, "Folder shared by installations to exchange collection progress");
    app.add_flag("--verbose", o.verbose, "Debug log lines also to stderr");
    app.add_option("--record", o.record, "Record this run to a file");
    app.add_option("--replay", o.replay, "Replay a recording headless");
    app.add_option("--trace", o.trace, "Write one JSON line of game state per frame");

    CommandAction action;
    registerCommands(app, o, action);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (action) return action();
    return runGame(o);
}

}  // namespace tessera
