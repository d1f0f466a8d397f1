#pragma once
// One JSON object of a data file, read key by key into typed fields.
//
//     auto doc = te::DataDocument::load(path);
//     te::DataSection root = doc.root();
//     te::DataSection s = root.section("scooper");
//     s.number("mass", d.mass, {0.001, 1e6});
//     s.vector3("size", d.size, {0.01, 100});
//     s.onlyKnownKeys();
//     root.onlyKnownKeys();
//     return doc.finish(std::move(d));
//
// Every read is optional: a missing key leaves the field as it is (use require() for a key that must
// be there). The first problem of the document is kept and every later read does nothing, so a
// loader reads into a fresh copy and hands it out only when the document finished without one.
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataRange.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace te {

struct DataState;
class DataList;

/// Whether a text may be empty.
enum class TextRule { Any, NotEmpty };

/// One member of an enumeration as it is spelled in a data file.
template <class E>
struct DataMember {
    const char* name;
    E value;
};

/// A view of one object of a data document at a key path ("scooper", "themes[2]"). Lives no longer
/// than its DataDocument. A section whose key is missing is absent: it reads nothing and fails nothing.
class DataSection {
public:
    /// An absent section.
    DataSection() = default;

    /// False once any read of the document failed.
    bool ok() const;
    /// True when the object exists in the file.
    bool present() const { return m_json != nullptr; }
    /// The key path of this object ("" for the top of the file).
    const std::string& path() const { return m_path; }
    /// The key path of one of its keys ("scooper.size").
    std::string keyPath(std::string_view key) const;
    /// True when the key is in the object (does not count as reading it).
    bool has(std::string_view key) const;
    /// Fails with "is missing; expected <expected>" unless the key is there. Returns whether it is.
    bool require(const char* key, std::string_view expected);

    /// A number within `range` (inclusive; the default is any finite 32-bit float).
    void number(const char* key, float& into, NumberRange range = {});
    /// A whole number within `range` (the default is any 32-bit int); 1.5 and 1.0 are refused.
    void integer(const char* key, int& into, IntegerRange range = {});
    /// true or false.
    void flag(const char* key, bool& into);
    /// A text; with TextRule::NotEmpty, "" is refused.
    void text(const char* key, std::string& into, TextRule rule = TextRule::Any);
    /// A colour text of six or eight hexadecimal digits, RRGGBB or RRGGBBAA ("FF8A3DFF").
    void colour(const char* key, Color& into);
    /// [x, y], each component within `each`; a bad component is named "key[i]".
    void vector2(const char* key, Vector2& into, NumberRange each = {});
    /// [x, y, z], each component within `each`; a bad component is named "key[i]".
    void vector3(const char* key, Vector3& into, NumberRange each = {});
    /// An enumeration value given by its member name ("GLOBAL").
    template <class E>
    void member(const char* key, E& into, std::initializer_list<DataMember<E>> members) {
        std::vector<std::string_view> names;
        names.reserve(members.size());
        for (const DataMember<E>& m : members) names.emplace_back(m.name);
        const std::size_t i = memberIndex(key, names);
        if (i < members.size()) into = members.begin()[i].value;
    }

    /// The nested object at `key`; absent when the key is missing, an error when it is no object.
    DataSection section(const char* key);
    /// The list at `key`, its length within `size`; absent when the key is missing.
    DataList list(const char* key, SizeRange size = {});
    /// Every key of the object, in file order, each counted as read (for maps of free names).
    std::vector<std::string> keys();

    /// Fails on the first key of the object that no read of this section asked for: a typo or a key
    /// of another version must not pass silently. Call it after the section's last read.
    void onlyKnownKeys();
    /// Fails for `key` with "expected <expected>", showing its value: for rules across fields.
    void fail(std::string_view key, std::string_view expected);

private:
    friend class DataDocument;
    friend class DataList;
    DataSection(DataState* state, const nlohmann::json* json, std::string path);
    // The value at `key` if it is there and no read failed yet; remembers the key as known.
    const nlohmann::json* take(std::string_view key);
    // Index of the member named at `key`, or names.size() when missing or bad.
    std::size_t memberIndex(const char* key, std::span<const std::string_view> names);

    DataState* m_state = nullptr;
    const nlohmann::json* m_json = nullptr;
    std::string m_path;
    std::vector<std::string> m_known;
};

}  // namespace te
