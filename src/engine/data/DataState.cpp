/*
 * Keeps a document's first failure and holds the value readers that sections and lists share. A
 * reader checks type and range first and writes its target only on success; otherwise it calls
 * fail() and returns false.
 */
#include "engine/data/DataState.h"

#include <fmt/format.h>

#include <cctype>

namespace te {

void DataState::fail(std::string key, const nlohmann::json* value, std::string what) {
    if (failed) return;
    failed = true;
    // The value becomes text here, so the error does not point into the JSON tree and can outlive
    // the document.
    error = DataError{file, std::move(key), value ? shownValue(*value) : std::string(), std::move(what)};
}

std::string shownValue(const nlohmann::json& v) {
    constexpr std::size_t kLongest = 60;
    // Indent -1 keeps the dump on one line, and the replace handler substitutes invalid UTF-8
    // where the default would throw.
    std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A dump of 80 bytes keeps its first 57 and gains three dots, 60 in all.
    if (s.size() > kLongest) s = s.substr(0, kLongest - 3) + "...";
    return s;
}

namespace data_detail {

bool readNumber(DataState& s, const std::string& key, const nlohmann::json& v, float& into, NumberRange r) {
    // get<double>() throws on a value that is not a number, so 0.0 stands in. The type is tested
    // again below because 0 may lie within the range.
    const double d = v.is_number() ? v.get<double>() : 0.0;
    if (!v.is_number() || !r.contains(d)) {
        s.fail(key, &v, "expected " + describe(r));
        return false;
    }
    into = static_cast<float>(d);
    return true;
}

bool readInteger(DataState& s, const std::string& key, const nlohmann::json& v, int& into, IntegerRange r) {
    // Beyond long long only as unsigned; such a value is out of every int range anyway.
    const bool whole = v.is_number_integer();
    const bool huge = v.is_number_unsigned() && v.get<unsigned long long>() > LLONG_MAX;
    // `huge` must come before the range tests: 2^64-1 read as long long would be -1, which a range
    // could accept. The last test keeps the cast to int exact even when the caller's range is
    // wider than int.
    if (!whole || huge || !r.contains(v.get<long long>()) || !IntegerRange{}.contains(v.get<long long>())) {
        s.fail(key, &v, "expected " + describe(r));
        return false;
    }
    into = static_cast<int>(v.get<long long>());
    return true;
}

bool readText(DataState& s, const std::string& key, const nlohmann::json& v, std::string& into,
              TextRule rule) {
    if (!v.is_string()) {
        s.fail(key, &v, rule == TextRule::NotEmpty ? "expected a text that is not empty" : "expected a text");
        return false;
    }
    if (rule == TextRule::NotEmpty && v.get_ref<const std::string&>().empty()) {
        s.fail(key, &v, "expected a text that is not empty");
        return false;
    }
    into = v.get<std::string>();
    return true;
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool readColour(DataState& s, const std::string& key, const nlohmann::json& v, Color& into) {
    constexpr const char* kExpected =
        "expected a colour of six or eight hexadecimal digits, RRGGBB or RRGGBBAA (such as \"FF8A3DFF\")";
    const std::string* t = v.is_string() ? &v.get_ref<const std::string&>() : nullptr;
    bool good = t && (t->size() == 6 || t->size() == 8);
    // Every character is checked here, so byte() below never works with the -1 of a bad digit.
    for (std::size_t i = 0; good && i < t->size(); ++i) good = hexDigit((*t)[i]) >= 0;
    if (!good) {
        s.fail(key, &v, kExpected);
        return false;
    }
    // In "FF8A3D", byte(2) reads '8' and 'A', giving 8 * 16 + 10 = 138.
    auto byte = [&](std::size_t i) {
        return static_cast<uint8_t>(hexDigit((*t)[i]) * 16 + hexDigit((*t)[i + 1]));
    };
    // Six digits carry no alpha, so the colour is fully opaque.
    into = Color::FromBytes(byte(0), byte(2), byte(4), t->size() == 8 ? byte(6) : uint8_t{255});
    return true;
}

}  // namespace data_detail

}  // namespace te
