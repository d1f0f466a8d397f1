/*
 * Joins the filled parts into one line, showing the value only when there is a key.
 */
#include "engine/data/DataError.h"

namespace te {

std::string DataError::message() const {
    std::string m = file.empty() ? std::string("data") : file;
    if (!key.empty()) m += ": " + key;
    if (!key.empty() && !value.empty()) m += " = " + value;
    m += ": " + what;
    return m;
}

}  // namespace te
