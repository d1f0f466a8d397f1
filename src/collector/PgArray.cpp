/*
 * Builds the element list of a PostgreSQL array as text, separated by commas.
 */
#include "collector/PgArray.h"

namespace te::collector {

void PgArray::separate() {
    if (!m_empty) m_text += ',';
    m_empty = false;
}

void PgArray::add(std::string_view value) {
    separate();
    m_text += '"';
    for (char c : value) {
        if (c == '"' || c == '\\') m_text += '\\';
        m_text += c;
    }
    m_text += '"';
}

void PgArray::add(int64_t value) {
    separate();
    m_text += std::to_string(value);
}

// Unquoted, NULL is a null element; in quotes it would be a text.
void PgArray::addNull() {
    separate();
    m_text += "NULL";
}

}  // namespace te::collector
