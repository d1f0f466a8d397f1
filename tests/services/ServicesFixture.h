#pragma once
// Shared set-up for the services tests: a fresh in-memory outbox and store, a pinned wall clock,
// and a readable list of the events recorded.
#include <string>
#include <vector>

#include "engine/core/SceneRunner.h"
#include "engine/platform/local/EventOutbox.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/PlayerPrefs.h"

namespace services_test {

constexpr int64_t kEpochMs = 1'750'000'000'000;

struct CleanState {
    CleanState() {
        te::PlayerPrefs::deleteAll();
        te::EventOutbox::shared().close();
        te::WallClock::pin(kEpochMs);
    }
    ~CleanState() {
        te::PlayerPrefs::deleteAll();
        te::EventOutbox::shared().close();
        te::WallClock::pin(std::nullopt);
    }
};

/// Every recorded event as "service name", with parameters as " name=value".
inline std::vector<std::string> events() {
    std::vector<std::string> out;
    for (auto& e : te::EventOutbox::shared().tail()) {
        std::string s = e.service + " " + e.name;
        for (auto& p : e.params) s += " " + p.name + "=" + p.valueText();
        out.push_back(s);
    }
    return out;
}

inline void clearEvents() {
    te::EventOutbox::shared().close();
}

}  // namespace services_test
