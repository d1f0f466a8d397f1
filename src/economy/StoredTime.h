#pragma once
// Points in time as the economy stores them: the decimal text of a signed 64-bit date-time in its
// binary form, the UTC time in 100-nanosecond ticks since 0001-01-01 with the local-time flag in the
// top bit (so the text is negative). A stored text that does not parse, or names no date-time, counts
// as missing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessera {

class StoredTime {
public:
    /// Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
    /// The last tick of 9999-12-31.
    static constexpr int64_t kMaxTicks = 3155378975999999999LL;

    /// The binary form of a Unix-millisecond time, as decimal text.
    static std::string ToBinaryString(int64_t unixMs);
    /// The Unix-millisecond time of a binary form's text; nullopt when it is not one.
    static std::optional<int64_t> Parse(std::string_view text);
    /// The time stored under `key` in the engine's store; nullopt when missing or damaged.
    static std::optional<int64_t> Read(std::string_view key);
    /// Stores `unixMs` under `key`.
    static void Write(std::string_view key, int64_t unixMs);
};

}  // namespace tessera
