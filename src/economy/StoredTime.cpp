#include "economy/StoredTime.h"

#include <charconv>

#include "engine/storage/PlayerPrefs.h"

namespace tessera {

namespace {
// The two kind bits on top of the ticks: 01 UTC, 10 local (11 is local too, in a repeated hour).
constexpr uint64_t kKindMask = 0xC000000000000000ULL;
constexpr uint64_t kLocalFlag = 0x8000000000000000ULL;
}  // namespace

std::string StoredTime::ToBinaryString(int64_t unixMs) {
    const int64_t ticks = kUnixEpochTicks + unixMs * 10000;
    return std::to_string(static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalFlag));
}

std::optional<int64_t> StoredTime::Parse(std::string_view text) {
    int64_t binary = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, binary);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    const int64_t ticks = static_cast<int64_t>(static_cast<uint64_t>(binary) & ~kKindMask);
    if (ticks > kMaxTicks) return std::nullopt;
    // Whole milliseconds, rounded towards the past like the ticks themselves.
    const int64_t sinceEpoch = ticks - kUnixEpochTicks;
    return sinceEpoch >= 0 ? sinceEpoch / 10000 : -((-sinceEpoch + 9999) / 10000);
}

std::optional<int64_t> StoredTime::Read(std::string_view key) {
    if (te::PlayerPrefs::typeOf(key) != te::PlayerPrefs::Type::String) return std::nullopt;
    return Parse(te::PlayerPrefs::getString(key));
}

void StoredTime::Write(std::string_view key, int64_t unixMs) {
    te::PlayerPrefs::setString(key, ToBinaryString(unixMs));
}

}  // namespace tessera
