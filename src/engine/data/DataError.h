#pragma once
// Why scene data (or a settings file) could not be read or written, in one wording for every loader.
#include <string>

namespace te {

/// The first problem found in a data file. message() reads
/// "<file>: <key> = <value>: <what>", for example
/// "play.json: scooper.size[0] = 1e+308: expected a number from 0.01 to 100".
struct DataError {
    std::string file;   ///< the path, or the name the text came from
    std::string key;    ///< path of the offending key ("scooper.size[0]"); empty for the file itself
    std::string value;  ///< the offending value as written (shortened); empty when there is none
    std::string what;   ///< what is wrong, usually "expected ..." saying what would be accepted
    /// One line naming the file, the key, the value and what is expected.
    std::string message() const;
};

}  // namespace te
