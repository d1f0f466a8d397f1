#pragma once
// Writes and reads the settings file: root CONSTATNS, one element per file field in record order,
// then upgrades/UPGRADES and characters/CHARACTERS. Reading starts from a fresh record with the
// constructor defaults, matches elements by name in any order and skips unknown ones; any value
// that does not parse, or lies outside its field's bounds, fails the whole read, so a caller never
// sees a partly read record.
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/DataResult.h"
#include "settings/CONSTATNS.h"

namespace tessera {

/// Why a settings file could not be written or read: the file, the element's path
/// ("characters/CHARACTERS[2]/TYPE") as the key, its text as the value, and what is expected.
using XmlError = te::DataError;

class XMLOp {
public:
    /// Writes the record to `path` (UTF-8) through a temporary file renamed into place; the old file
    /// stays when writing fails. Returns the error, or nullopt on success.
    static std::optional<XmlError> Serialize(const CONSTATNS& item, const std::string& path);
    /// The settings file text of the record.
    static std::string ToText(const CONSTATNS& item);

    /// Reads the document at `path` into a new record.
    template <class T>
    static te::DataResult<T> Deserialize(const std::string& path);
    /// Reads a document held in memory; `source` names it in errors.
    static te::DataResult<CONSTATNS> DeserializeText(std::string_view bytes, std::string_view source);

    /// Shortest invariant text that reads back to the same float ("0.011", "100", "INF").
    static std::string formatFloat(float v);
    /// The float of an invariant text (surrounding white space allowed), if it is one.
    static std::optional<float> parseFloat(std::string_view text);
    /// The 32-bit integer of a decimal text, if it is one.
    static std::optional<int> parseInt(std::string_view text);
    /// "true"/"false" (also "1"/"0").
    static std::optional<bool> parseBool(std::string_view text);
};

template <>
te::DataResult<CONSTATNS> XMLOp::Deserialize<CONSTATNS>(const std::string& path);

}  // namespace tessera
