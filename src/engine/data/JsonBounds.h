#pragma once
// JSON from outside the program (an HTTP answer, a cache, a recording, a data file) is parsed only
// within a nesting depth: the library copies and destroys documents recursively, so 100,000 nested
// arrays in a 200 KB answer overflow the stack long after the parse succeeded.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace te {

/// How deep the game's own JSON goes, with room to spare: scene data, remote values and recordings
/// are a few levels deep.
inline constexpr int kMaxJsonDepth = 64;

/// The document in `text`, or a discarded value (is_discarded()) with `error` saying why: it is
/// nested deeper than `maxDepth` arrays and objects (checked before anything is built), or it is
/// not valid JSON ("... at line 1, column 5").
nlohmann::json parseJsonWithin(std::string_view text, int maxDepth, std::string& error);

}  // namespace te
