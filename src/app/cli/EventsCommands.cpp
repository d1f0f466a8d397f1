// `tessera events [--tail N] [--data-dir DIR]`: prints the recorded analytics events, oldest first.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/cli/Commands.h"
#include "app/run/AppOptions.h"
#include "app/run/Paths.h"
#include "engine/platform/local/EventOutbox.h"

namespace tessera {

void registerEventsCommands(CLI::App& app, AppOptions& options, CommandAction& action) {
    auto tail = std::make_shared<size_t>(0);
    CLI::App* cmd = app.add_subcommand("events", "Print the recorded analytics events, one per line");
    cmd->add_option("--tail", *tail, "Only the last N events")->check(integerFrom(1, 1000000000));
    cmd->add_option("--data-dir", options.dataDir, "Persistent data folder to read");
    cmd->callback([&options, &action, tail] {
        action = [&options, tail] {
            const std::string dir = findExistingDataDir(options);
            if (dir.empty()) return 1;
            if (!std::filesystem::exists(std::filesystem::path(dir) / "events.db")) {
                std::fprintf(stderr, "no events recorded in %s\n", dir.c_str());
                return 0;
            }
            te::EventOutbox outbox;
            std::string error;
            // Only read: a damaged store is left for the game's next start to set aside.
            if (!outbox.openToRead(dir, &error)) {
                std::fprintf(stderr, "cannot read the events: %s\n", error.c_str());
                return 1;
            }
            for (const auto& e : outbox.tail(*tail)) std::printf("%s\n", e.line().c_str());
            return 0;
        };
    });
}

}  // namespace tessera
