#include "engine/storage/StorageHealth.h"

#include "engine/core/FileBytes.h"

#include <sqlite3.h>

#include <cerrno>
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

namespace te {

namespace {

struct State {
    std::mutex mutex;  // stores may save off the main thread at quit
    std::vector<StorageHealth::Problem> failing;
    std::vector<StorageHealth::Problem> unannounced;
    std::set<std::string> announced;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void StorageHealth::reportFailure(const std::string& store, const std::string& message) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto same = [&](const Problem& p) { return p.store == store; };
    // A store that retries and fails again ends here, so the list holds one entry per store.
    if (std::any_of(s.failing.begin(), s.failing.end(), same)) return;
    s.failing.push_back({store, message});
    // insert().second is true only for a name new to the set: fail, recover, fail queues one
    // message, not two.
    if (s.announced.insert(store).second) s.unannounced.push_back({store, message});
}

void StorageHealth::reportSuccess(const std::string& store) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.failing, [&](const Problem& p) { return p.store == store; });
}

bool StorageHealth::anyFailing() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return !s.failing.empty();
}

std::vector<StorageHealth::Problem> StorageHealth::takeUnannounced() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.unannounced, {});
}

void StorageHealth::reset() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.failing.clear();
    s.unannounced.clear();
    s.announced.clear();
}

std::string StorageHealth::failureReason(int rc, int systemErrno, const std::string& file,
                                         const std::string& sqliteMessage) {
    if (systemErrno == ENOSPC || systemErrno == EDQUOT) return writeFailureReason(systemErrno, file);
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL) return writeFailureReason(ENOSPC, file);
    // With no room for its -shm or -wal, SQLite opens the store read-only or fails an I/O call and
    // says so in words that send the player looking for a permission problem.
    const bool vague = primary == SQLITE_READONLY || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    if (vague && diskNearlyFull(std::filesystem::path(file).parent_path())) return writeFailureReason(ENOSPC, file);
    return sqliteMessage;
}

}  // namespace te
