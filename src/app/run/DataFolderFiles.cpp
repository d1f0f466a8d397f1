/*
 * Decides by name alone whether an entry of the data folder belongs to the game, then scans a real
 * folder for the first entry that doesn't. A name loses its temporary suffixes first, and what is
 * left is compared with the run files, the remote configuration's cache, two patterns, set-aside
 * copies and the stores.
 */
#include "app/run/DataFolderFiles.h"

#include <filesystem>
#include <regex>
#include <system_error>
#include <vector>

#include "app/run/DataFolderLock.h"
#include "app/run/DebugLog.h"
#include "app/run/PlatformServices.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StoreSetAside.h"

namespace fs = std::filesystem;

namespace tessera {

namespace {

// Both store checks go through this list, so a store added to it is recognised with its companions
// and set-aside copies.
std::vector<std::string> storeNames() {
    std::vector<std::string> stores = PlatformServices::storeFiles();
    stores.emplace_back(te::PlayerPrefs::kFileName);
    return stores;
}

// What the game's own writers name their files (without a temporary's suffix).
bool isGameName(const std::string& name) {
    static const std::regex kCachedSettings(R"([A-Za-z0-9_.-]+_XML_CONSTANTS_Android\.xml)");
    static const std::regex kPicture(R"([0-9]+Char[0-9]+\.png)");  // character preview pictures
    // The run's own files and the remote configuration's cache.
    if (DataFolderFiles::isRunFile(name) || name == "remote_config.json") return true;
    if (std::regex_match(name, kCachedSettings) || std::regex_match(name, kPicture)) return true;
    for (const std::string& store : storeNames())
        if (te::StoreSetAside::isSetAsideName(name, store)) return true;
    return DataFolderFiles::isStoreFile(name);
}

}  // namespace

bool DataFolderFiles::isStoreFile(const std::string& name) {
    for (const std::string& store : storeNames())
        for (const char* beside : {"", "-wal", "-shm", "-journal"})
            if (name == store + beside) return true;
    return false;
}

bool DataFolderFiles::isRunFile(const std::string& name) {
    return name == DebugLog::kFileName || name == DataFolderLock::kFileName;
}

bool DataFolderFiles::isGameFile(const std::string& name) {
    if (name.find('/') != std::string::npos) return false;
    std::string base = name;
    // Temporaries: atomic writes (".tmp") and a snapshot's store being rebuilt (".restore").
    if (base.ends_with(".tmp")) base.resize(base.size() - 4);
    // At most one such suffix comes off, after any ".tmp": "tessera.log.restore-wal.tmp" ends up
    // as "tessera.log".
    for (const char* beside : {"-wal", "-shm", "-journal", ""}) {
        const std::string tail = std::string(".restore") + beside;
        if (base.ends_with(tail)) {
            base.resize(base.size() - tail.size());
            break;
        }
    }
    return isGameName(base);
}

std::string DataFolderFiles::firstForeignEntry(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The link test is needed because is_regular_file follows links and would accept one
        // pointing at a plain file. An entry whose type can't be read counts as foreign too.
        if (it->is_symlink(ec) || !it->is_regular_file(ec) || !isGameFile(name)) return name;
    }
    // A failed listing also ends the loop, so only ec tells it from a finished one; the non-empty
    // text keeps it from passing as "nothing foreign".
    return ec ? std::string("(the folder cannot be listed: ") + ec.message() + ")" : std::string();
}

}  // namespace tessera
