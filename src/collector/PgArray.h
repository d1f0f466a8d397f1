#pragma once
// A PostgreSQL array literal built value by value ({"a","b",NULL}), so that a whole batch goes to the
// server as one parameter per column instead of one JSON document it must take apart again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace te::collector {

class PgArray {
public:
    PgArray() : m_text("{") {}
    /// Appends a text value (quoted; `"` and `\` escaped).
    void add(std::string_view value);
    void add(int64_t value);
    void addNull();
    template <class T>
    void add(const std::optional<T>& value) {
        value ? add(*value) : addNull();
    }
    /// The literal, e.g. {"x",NULL,"y"}.
    std::string text() const { return m_text + "}"; }

private:
    void separate();
    std::string m_text;
    bool m_empty = true;
};

}  // namespace te::collector
