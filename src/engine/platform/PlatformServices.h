#pragma once
// One call for the app at start-up: opens the platform stores (analytics outbox, games service,
// notifications) in the data folder, and in headless runs records links instead of opening them.
#include <string>
#include <vector>

namespace te {

class PlatformServices {
public:
    /// Opens every store in dataDir (an empty dataDir keeps them in memory). Returns one message per
    /// store that could not be opened (those stay in memory for this run) and one per damaged store
    /// that was moved aside for a fresh one.
    static std::vector<std::string> open(const std::string& dataDir, bool headless);
    /// Back to in-memory stores (tests, shutdown).
    static void close();
    /// The file names open() keeps its stores in, inside the data folder (SQLite databases).
    static std::vector<std::string> storeFiles();
    /// The SQL that makes the tables of the store in `file` (one of storeFiles()); empty for others.
    static std::string storeSchema(const std::string& file);
};

}  // namespace te
