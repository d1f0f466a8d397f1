#pragma once
// JSON from outside (a server's answer, a file a user can edit) parsed with a bound on nesting, so that
// a short text of many brackets cannot make every later walk over the value deep or slow.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace te {

/// Parses `text` as one JSON value nested at most `maxDepth` arrays or objects deep. On failure returns a
/// discarded value and sets `error` to one line saying what is wrong and where; on success clears it.
nlohmann::json parseJsonWithin(std::string_view text, int maxDepth, std::string& error);

}  // namespace te
