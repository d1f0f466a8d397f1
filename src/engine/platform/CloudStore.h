#pragma once
// What the game asks of a cloud key-value store: read a key, write a key. The game holds one that
// src/app gives it; holding none gives the empty behaviour.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace te {

class CloudStore {
public:
    virtual ~CloudStore() = default;

    /// The value under key; empty when missing or unreadable.
    virtual std::optional<std::string> read(std::string_view key) const = 0;
    /// Stores key = value; false when the store cannot be written.
    virtual bool write(std::string_view key, std::string_view value) = 0;
    /// True while written values wait to be stored (another process holds the store).
    virtual bool hasPending() const { return false; }
    /// Tries to store what waits, trying a busy store for up to `patience`; true when nothing waits.
    virtual bool flush(std::chrono::milliseconds patience = {}) {
        (void)patience;
        return true;
    }
};

}  // namespace te
