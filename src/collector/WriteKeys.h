#pragma once
// The ingestion keys: one write key per build of the game, sent in the X-Write-Key header. Read from
// a file or the environment, never from the code; compared in constant time; never logged.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace te::collector {

class WriteKeys {
public:
    /// Lines "BUILD KEY" ('#' starts a comment). Keys need at least 16 characters.
    static std::optional<WriteKeys> parse(std::string_view text, std::string_view source, std::string* error);
    /// The build whose key this is, or nothing. Takes the same time whichever key matches, if any.
    std::optional<std::string> buildOf(std::string_view key) const;
    size_t size() const { return m_keys.size(); }

private:
    struct Key {
        std::string build;
        std::array<unsigned char, 32> digest;
    };
    std::vector<Key> m_keys;
};

}  // namespace te::collector
