/*
 * Parses JSON text while counting open arrays and objects, so input that nests too deeply is
 * abandoned during the parse.
 */
#include "engine/data/JsonBounds.h"

namespace te {

namespace {
// Thrown out of the parser's callback: nlohmann stops parsing only through an exception.
struct TooDeep {};
}  // namespace

nlohmann::json parseJsonWithin(std::string_view text, int maxDepth, std::string& error) {
    error.clear();
    int depth = 0;
    auto bound = [&](int, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using E = nlohmann::json::parse_event_t;
        // The count rises before the test: with maxDepth 2, "[[1]]" passes and "[[[" throws at its
        // third bracket.
        if (event == E::object_start || event == E::array_start) {
            if (++depth > maxDepth) throw TooDeep{};
        } else if (event == E::object_end || event == E::array_end) {
            --depth;
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), bound);
    } catch (const TooDeep&) {
        error = "JSON nested more than " + std::to_string(maxDepth) +
                " arrays or objects deep: expected a flatter value";
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
    }
    // Both failures end here with `error` set. Discarded differs from null, which the valid text
    // "null" yields.
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace te
