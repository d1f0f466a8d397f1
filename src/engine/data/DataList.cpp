/*
 * Reads the entries of a JSON array by index, using the same value readers that sections use for
 * keys. Typed reads go through at(), and when it gives null the caller's variable stays as it was.
 * Bad entries are recorded in the shared state under a path such as "themes[2]".
 */
#include "engine/data/DataList.h"

#include <fmt/format.h>

#include "engine/data/DataState.h"

namespace te {

using nlohmann::json;
using namespace data_detail;

DataList::DataList(DataState* state, const json* j, std::string path)
    : m_state(state), m_json(j), m_path(std::move(path)) {}

std::size_t DataList::size() const {
    return m_json ? m_json->size() : 0;
}

bool DataList::ok() const {
    return m_state && !m_state->failed;
}

std::string DataList::keyPath(std::size_t i) const {
    return fmt::format("{}[{}]", m_path, i);
}

const json* DataList::at(std::size_t i) const {
    // The bound must be tested before the access below, since operator[] on a const array does not
    // check it.
    if (!m_json || !ok() || i >= m_json->size()) return nullptr;
    return &(*m_json)[i];
}

DataSection DataList::section(std::size_t i) {
    const json* v = at(i);
    if (v && !v->is_object()) {
        m_state->fail(keyPath(i), v, "expected an object of keys and values");
        v = nullptr;
    }
    // An index past the end gives an absent section without recording a failure.
    return DataSection(m_state, v, keyPath(i));
}

void DataList::number(std::size_t i, float& into, NumberRange range) {
    if (const json* v = at(i)) readNumber(*m_state, keyPath(i), *v, into, range);
}

void DataList::integer(std::size_t i, int& into, IntegerRange range) {
    if (const json* v = at(i)) readInteger(*m_state, keyPath(i), *v, into, range);
}

void DataList::text(std::size_t i, std::string& into, TextRule rule) {
    if (const json* v = at(i)) readText(*m_state, keyPath(i), *v, into, rule);
}

void DataList::colour(std::size_t i, Color& into) {
    if (const json* v = at(i)) readColour(*m_state, keyPath(i), *v, into);
}

void DataList::fail(std::size_t i, std::string_view expected) {
    if (!m_state || !ok()) return;
    // Past the end at() gives null, so the message then shows no value.
    m_state->fail(keyPath(i), at(i), fmt::format("expected {}", expected));
}

}  // namespace te
