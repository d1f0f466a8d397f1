#include "app/cli/Commands.h"

#include <CLI/CLI.hpp>

#include "app/run/AppOptions.h"

namespace tessera {

// Each sub-command lives in its own file and is listed here, once.
void registerSettingsCommands(CLI::App&, AppOptions&, CommandAction&);
void registerEventsCommands(CLI::App&, AppOptions&, CommandAction&);
void registerLevelCommands(CLI::App&, AppOptions&, CommandAction&);
void registerCollectionCommands(CLI::App&, AppOptions&, CommandAction&);
void registerScreensCommands(CLI::App&, AppOptions&, CommandAction&);

void registerCommands(CLI::App& app, AppOptions& options, CommandAction& action) {
    (void)app;
    (void)options;
    (void)action;
    registerSettingsCommands(app, options, action);
    registerEventsCommands(app, options, action);
    registerLevelCommands(app, options, action);
    registerCollectionCommands(app, options, action);
    registerScreensCommands(app, options, action);
}

}  // namespace tessera
