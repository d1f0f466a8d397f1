#include "engine/data/JsonBounds.h"

#include <fmt/format.h>

namespace te {

namespace {

// The deepest nesting of arrays and objects, outside strings; stops counting past `limit`, at the
// byte where it went past (for the message).
size_t depthBeyond(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character is never a quote that ends the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

nlohmann::json parseJsonWithin(std::string_view text, int maxDepth, std::string& error) {
    if (const size_t at = depthBeyond(text, maxDepth); at != std::string_view::npos) {
        error = fmt::format(
            "is nested deeper than {} levels of arrays and objects (at byte {}); no JSON the "
            "game reads is",
            maxDepth, at);
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 1, ..." without the library's tag.
        std::string_view why = e.what();
        if (const auto end = why.find("] "); why.starts_with("[json.") && end != std::string_view::npos)
            why.remove_prefix(end + 2);
        error = "is not valid JSON: " + std::string(why);
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

}  // namespace te
