#pragma once
#include <functional>

namespace CLI {
class App;
}

namespace tessera {

struct AppOptions;

/// What a sub-command runs once the command line is parsed; returns the exit code.
using CommandAction = std::function<int()>;

/// Adds every sub-command (settings, prefs, level, heap, catalog, events, ...) to the parser.
/// A command that is chosen stores its action in `action`.
void registerCommands(CLI::App& app, AppOptions& options, CommandAction& action);

}  // namespace tessera
