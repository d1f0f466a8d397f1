#include "services/InstallIdentity.h"

#include <charconv>
#include <random>

#include "engine/platform/WallClock.h"
#include "engine/storage/PlayerPrefs.h"

namespace tessera {

namespace {

std::string newId() {
    // Not the scene's generator: that one is seeded for replays, and ids must differ per install.
    std::random_device rd;
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        const unsigned v = rd() & 0xffu;
        out += kHex[v >> 4];
        out += kHex[v & 15];
    }
    return out;
}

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
        who.id = newId();
        te::PlayerPrefs::setString(kIdKey, who.id);
    }
    const std::string stored = te::PlayerPrefs::getString(kFirstLaunchKey);
    int64_t ms = 0;
    const auto parsed = std::from_chars(stored.data(), stored.data() + stored.size(), ms);
    if (parsed.ec != std::errc() || parsed.ptr != stored.data() + stored.size() || ms <= 0) {
        ms = te::WallClock::nowMs();
        te::PlayerPrefs::setString(kFirstLaunchKey, std::to_string(ms));
    }
    who.firstLaunchMs = ms;
    return who;
}

}  // namespace tessera
