#pragma once
// Private to engine/data: what a document's sections and lists share.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/DataError.h"
#include "engine/data/DataRange.h"
#include "engine/data/DataSection.h"
#include "engine/math/Color.h"

namespace te {

struct DataState {
    std::string file;
    nlohmann::json root;
    DataError error;
    bool failed = false;

    /// Keeps the first problem only: later ones are usually its consequences.
    void fail(std::string key, const nlohmann::json* value, std::string what);
};

/// The value as written in the file, shortened so that a message stays one readable line.
std::string shownValue(const nlohmann::json& v);

// Reads of one value, shared by sections (keys) and lists (entries); `key` is the full key path.
// Each returns false (after recording the problem) when the value is not what is expected.
namespace data_detail {
bool readNumber(DataState& s, const std::string& key, const nlohmann::json& v, float& into, NumberRange r);
bool readInteger(DataState& s, const std::string& key, const nlohmann::json& v, int& into, IntegerRange r);
bool readText(DataState& s, const std::string& key, const nlohmann::json& v, std::string& into,
              TextRule rule);
bool readColour(DataState& s, const std::string& key, const nlohmann::json& v, Color& into);
}  // namespace data_detail

}  // namespace te
