/*
 * Loads the player's id and first-launch time from the stored settings. Each is checked and
 * replaced on its own, so a damaged time does not cost the player their id.
 */
#include "services/InstallIdentity.h"

#include <charconv>

#include "engine/core/RandomHex.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/PlayerPrefs.h"

namespace tessera {

namespace {

bool isId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

InstallIdentity InstallIdentity::ensure() {
    InstallIdentity who;
    who.id = te::PlayerPrefs::getString(kIdKey);
    if (!isId(who.id)) {
        who.id = te::randomHex(16);
        te::PlayerPrefs::setString(kIdKey, who.id);
    }
    const std::string stored = te::PlayerPrefs::getString(kFirstLaunchKey);
    int64_t ms = 0;
    const auto parsed = std::from_chars(stored.data(), stored.data() + stored.size(), ms);
    // The whole text has to read as a positive number: "123x" stops before the end, so the current
    // time replaces it, as it does for an empty text.
    if (parsed.ec != std::errc() || parsed.ptr != stored.data() + stored.size() || ms <= 0) {
        ms = te::WallClock::nowMs();
        te::PlayerPrefs::setString(kFirstLaunchKey, std::to_string(ms));
    }
    who.firstLaunchMs = ms;
    return who;
}

}  // namespace tessera
