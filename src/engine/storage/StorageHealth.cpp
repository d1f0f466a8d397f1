/*
 * Keeps one record for the whole process, behind a mutex, of the stores whose saves fail and of
 * the failures still to be told. A failure stays listed until a success removes it, while the set
 * of announced names outlives the recovery and keeps the store from being queued again until
 * reset().
 */
#include "engine/storage/StorageHealth.h"

#include <algorithm>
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

}  // namespace te
