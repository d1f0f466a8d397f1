#pragma once
// One JSON list of a data file, read entry by entry; entries are named "key[i]" in errors.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/data/DataRange.h"
#include "engine/data/DataSection.h"
#include "engine/math/Color.h"

namespace te {

struct DataState;

/// A view of one list of a data document. Lives no longer than its DataDocument. A list whose key is
/// missing (or that failed its checks) is absent: size() is 0.
class DataList {
public:
    /// An absent list.
    DataList() = default;

    /// True when the list exists in the file and passed its length check.
    bool present() const { return m_json != nullptr; }
    /// Number of entries (0 when absent).
    std::size_t size() const;
    /// False once any read of the document failed.
    bool ok() const;
    /// The key path of entry i ("themes[2]").
    std::string keyPath(std::size_t i) const;

    /// Entry i as an object.
    DataSection section(std::size_t i);
    /// Entry i as a number within `range`.
    void number(std::size_t i, float& into, NumberRange range = {});
    /// Entry i as a whole number within `range`.
    void integer(std::size_t i, int& into, IntegerRange range = {});
    /// Entry i as a text.
    void text(std::size_t i, std::string& into, TextRule rule = TextRule::Any);
    /// Entry i as a colour text.
    void colour(std::size_t i, Color& into);
    /// Fails for entry i with "expected <expected>", showing its value.
    void fail(std::size_t i, std::string_view expected);

private:
    friend class DataSection;
    DataList(DataState* state, const nlohmann::json* json, std::string path);
    const nlohmann::json* at(std::size_t i) const;

    DataState* m_state = nullptr;
    const nlohmann::json* m_json = nullptr;
    std::string m_path;
};

}  // namespace te
