/*
 * Pairs each preference with a keyed hash kept as a second text entry, and hands a value back only
 * if the hash recomputed from it equals the stored one. Setters pass canSet(), then write the
 * value and its check; getters test for keys and type, read the value and let matches() fetch the
 * check. Both directions share intCheck(), floatCheck() and stringCheck(), so changing an encoding
 * there makes the entries already stored read as defaults. The installed key string is the only
 * state held here, and empty means not installed.
 */
#include "engine/storage/CheckedPrefs.h"

#include <sodium.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace te {
namespace {

// The five keys, concatenated: the HMAC key.
std::string& installedKey() {
    static std::string k;
    return k;
}

// These letters are hashed as the first byte, so changing one invalidates the stored checks of
// that type.
enum class Kind : unsigned char { Int = 'i', Float = 'f', String = 's' };

std::string checkKey(std::string_view key) {
    std::string k(key);
    k += CheckedPrefs::kCheckSuffix;
    return k;
}

// Writes the lowest byte first whatever the CPU's byte order, so a check computed on one machine
// holds on another: 258 in 4 bytes becomes 02 01 00 00.
void appendLE(unsigned char* out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

// HMAC-SHA-256 over kind, key length, key and value bytes, as lowercase hex. The length prefix
// keeps ("ab", "c") and ("a", "bc") apart.
std::string check(Kind kind, std::string_view key, const void* value, size_t size) {
    const std::string& k = installedKey();
    crypto_auth_hmacsha256_state st;
    crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(k.data()), k.size());
    unsigned char head[9];
    head[0] = static_cast<unsigned char>(kind);
    appendLE(head + 1, key.size(), 8);
    crypto_auth_hmacsha256_update(&st, head, sizeof head);
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&st, static_cast<const unsigned char*>(value), size);
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_final(&st, mac);
    // Two digits per byte plus the terminator sodium_bin2hex writes: 32 bytes give 64 characters,
    // and the returned string leaves the terminator out.
    char hex[2 * sizeof mac + 1];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return std::string(hex, 2 * sizeof mac);
}

std::string intCheck(std::string_view key, int v) {
    unsigned char b[8];
    // Going through int64_t extends the sign, so -1 is hashed as eight ff bytes.
    appendLE(b, static_cast<uint64_t>(static_cast<int64_t>(v)), 8);
    return check(Kind::Int, key, b, sizeof b);
}

std::string floatCheck(std::string_view key, float v) {
    // Every NaN reads back as the same quiet NaN after a round trip through the database.
    uint32_t bits = 0x7fc00000u;
    if (!std::isnan(v)) std::memcpy(&bits, &v, sizeof bits);
    unsigned char b[4];
    appendLE(b, bits, 4);
    return check(Kind::Float, key, b, sizeof b);
}

std::string stringCheck(std::string_view key, std::string_view v) {
    return check(Kind::String, key, v.data(), v.size());
}

// Constant-time comparison of the stored check with the expected one.
bool matches(std::string_view key, const std::string& expected) {
    std::string stored = PlayerPrefs::getString(checkKey(key));
    // The lengths are compared first because sodium_memcmp reads the same number of bytes from
    // both buffers.
    return stored.size() == expected.size() &&
           sodium_memcmp(stored.data(), expected.data(), stored.size()) == 0;
}

bool canSet(std::string_view key) {
    if (!installedKey().empty()) return true;
    Log::warning("CheckedPrefs: \"{}\" not stored: no check keys are installed (call installKeys at start)",
                 key);
    return false;
}

}  // namespace

bool CheckedPrefs::installKeys(const std::array<std::string, 5>& keys) {
    // All five lengths are checked before anything is stored, so a bad key leaves the earlier set
    // whole.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].size() != 8) {
            Log::error("CheckedPrefs: check key {} has {} characters, 8 are needed; keys not changed", i + 1,
                       keys[i].size());
            return false;
        }
    }
    // sodium_init returns 1 when the library is already running, so installing again is fine and
    // only a negative result is a failure.
    if (sodium_init() < 0) {
        Log::error("CheckedPrefs: libsodium failed to start; keys not changed");
        return false;
    }
    std::string k;
    // Order matters: the same five keys in another order form a different HMAC key, and existing
    // checks stop matching.
    for (const std::string& part : keys) k += part;
    installedKey() = std::move(k);
    return true;
}

void CheckedPrefs::clearKeys() {
    installedKey().clear();
}

bool CheckedPrefs::hasKeys() {
    return !installedKey().empty();
}

int CheckedPrefs::getInt(std::string_view key, int defaultValue) {
    if (!hasKeys() || PlayerPrefs::typeOf(key) != PlayerPrefs::Type::Int) return defaultValue;
    // A stored number outside int's range comes back as defaultValue here, so both outcomes of the
    // check then return the default.
    int v = PlayerPrefs::getInt(key, defaultValue);
    return matches(key, intCheck(key, v)) ? v : defaultValue;
}

void CheckedPrefs::setInt(std::string_view key, int value) {
    if (!canSet(key)) return;
    PlayerPrefs::setInt(key, value);
    PlayerPrefs::setString(checkKey(key), intCheck(key, value));
}

float CheckedPrefs::getFloat(std::string_view key, float defaultValue) {
    if (!hasKeys() || PlayerPrefs::typeOf(key) != PlayerPrefs::Type::Float) return defaultValue;
    float v = PlayerPrefs::getFloat(key, defaultValue);
    return matches(key, floatCheck(key, v)) ? v : defaultValue;
}

void CheckedPrefs::setFloat(std::string_view key, float value) {
    if (!canSet(key)) return;
    PlayerPrefs::setFloat(key, value);
    PlayerPrefs::setString(checkKey(key), floatCheck(key, value));
}

std::string CheckedPrefs::getString(std::string_view key, std::string_view defaultValue) {
    if (!hasKeys() || PlayerPrefs::typeOf(key) != PlayerPrefs::Type::String) return std::string(defaultValue);
    std::string v = PlayerPrefs::getString(key);
    return matches(key, stringCheck(key, v)) ? v : std::string(defaultValue);
}

void CheckedPrefs::setString(std::string_view key, std::string_view value) {
    if (!canSet(key)) return;
    // The text goes in unchanged, and its check covers the full length of the view, including any
    // zero bytes.
    PlayerPrefs::setString(key, value);
    PlayerPrefs::setString(checkKey(key), stringCheck(key, value));
}

}  // namespace te
