#include "collector/WriteKeys.h"

#include <fmt/format.h>
#include <sodium.h>

#include <sstream>

namespace te::collector {

namespace {

// Hashing first gives both sides one length, so the comparison time says nothing about the key's.
std::array<unsigned char, 32> digestOf(std::string_view key) {
    std::array<unsigned char, 32> d{};
    crypto_generichash(d.data(), d.size(), reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                       nullptr, 0);
    return d;
}

}  // namespace

std::optional<WriteKeys> WriteKeys::parse(std::string_view text, std::string_view source,
                                          std::string* error) {
    if (sodium_init() < 0) {
        if (error) *error = "libsodium did not start";
        return std::nullopt;
    }
    WriteKeys keys;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string build, key, extra;
        if (!(words >> build)) continue;
        if (!(words >> key) || (words >> extra) || key.size() < 16) {
            // The line itself is not shown: it may hold a key.
            if (error)
                *error = fmt::format("{} line {}: expected \"BUILD KEY\" with a key of 16 or more characters",
                                     source, n);
            return std::nullopt;
        }
        keys.m_keys.push_back({build, digestOf(key)});
    }
    if (keys.m_keys.empty()) {
        if (error) *error = fmt::format("{}: no write key; add a line \"BUILD KEY\"", source);
        return std::nullopt;
    }
    return keys;
}

std::optional<std::string> WriteKeys::buildOf(std::string_view key) const {
    const auto d = digestOf(key);
    const Key* found = nullptr;
    for (const Key& k : m_keys)  // every key is compared, whether or not one matched already
        if (sodium_memcmp(d.data(), k.digest.data(), d.size()) == 0) found = &k;
    if (!found) return std::nullopt;
    return found->build;
}

}  // namespace te::collector
