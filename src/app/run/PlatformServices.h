#pragma once
// The app's choice of platform backends: the local stores (analytics outbox, games service,
// notifications) opened in the data folder, and in headless runs links recorded instead of opened.
#include <string>
#include <vector>

namespace tessera {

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

}  // namespace tessera
