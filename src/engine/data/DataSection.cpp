/*
 * Reads an object's keys into typed fields through take(), which looks up the value and also notes
 * the key as known. Null from take() means that the key is missing or the document has failed, and
 * the field is left alone. Nested sections and lists get the same state pointer, so one failure
 * stops the later reads in all of them. onlyKnownKeys() compares the object with the noted keys,
 * so it must follow the last read.
 */
#include "engine/data/DataSection.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/data/DataList.h"
#include "engine/data/DataState.h"

namespace te {

using nlohmann::json;
using namespace data_detail;

DataSection::DataSection(DataState* state, const json* j, std::string path)
    : m_state(state), m_json(j), m_path(std::move(path)) {}

bool DataSection::ok() const {
    return m_state && !m_state->failed;
}

std::string DataSection::keyPath(std::string_view key) const {
    return m_path.empty() ? std::string(key) : fmt::format("{}.{}", m_path, key);
}

bool DataSection::has(std::string_view key) const {
    return m_json && m_json->contains(key);
}

const json* DataSection::take(std::string_view key) {
    // Noted before the checks below, so an optional key that the file leaves out is still listed
    // by onlyKnownKeys() among the accepted ones.
    if (std::find(m_known.begin(), m_known.end(), key) == m_known.end()) m_known.emplace_back(key);
    if (!m_json || !ok()) return nullptr;
    auto it = m_json->find(key);
    return it == m_json->end() ? nullptr : &*it;
}

bool DataSection::require(const char* key, std::string_view expected) {
    // An absent section returns false without a failure, so leaving out an optional object does
    // not demand the keys inside it.
    if (!m_json || !ok()) return false;
    // has() does not note the key, so a read must still follow or onlyKnownKeys() will refuse it.
    if (has(key)) return true;
    m_state->fail(keyPath(key), nullptr, fmt::format("is missing; expected {}", expected));
    return false;
}

void DataSection::number(const char* key, float& into, NumberRange range) {
    if (const json* v = take(key)) readNumber(*m_state, keyPath(key), *v, into, range);
}

void DataSection::integer(const char* key, int& into, IntegerRange range) {
    if (const json* v = take(key)) readInteger(*m_state, keyPath(key), *v, into, range);
}

void DataSection::flag(const char* key, bool& into) {
    const json* v = take(key);
    if (!v) return;
    if (!v->is_boolean()) return m_state->fail(keyPath(key), v, "expected true or false");
    into = v->get<bool>();
}

void DataSection::text(const char* key, std::string& into, TextRule rule) {
    if (const json* v = take(key)) readText(*m_state, keyPath(key), *v, into, rule);
}

void DataSection::colour(const char* key, Color& into) {
    if (const json* v = take(key)) readColour(*m_state, keyPath(key), *v, into);
}

namespace {

// Reads N components into `out`; all of them or none.
template <std::size_t N>
bool readComponents(DataState& s, const std::string& key, const json& v, float (&out)[N], NumberRange each) {
    if (!v.is_array() || v.size() != N) {
        s.fail(key, &v, fmt::format("expected a list of {} numbers, each {}", N, describe(each)));
        return false;
    }
    // For size = [1, "x", 3] this writes out[0], then fails at "size[1]". The caller's vector is
    // untouched because `out` is a scratch array.
    for (std::size_t i = 0; i < N; ++i)
        if (!readNumber(s, fmt::format("{}[{}]", key, i), v[i], out[i], each)) return false;
    return true;
}

}  // namespace

void DataSection::vector2(const char* key, Vector2& into, NumberRange each) {
    const json* v = take(key);
    // Uninitialised until readComponents() returns true, so it may be used only in that branch.
    float c[2];
    if (v && readComponents(*m_state, keyPath(key), *v, c, each)) into = Vector2(c[0], c[1]);
}

void DataSection::vector3(const char* key, Vector3& into, NumberRange each) {
    const json* v = take(key);
    float c[3];
    if (v && readComponents(*m_state, keyPath(key), *v, c, each)) into = Vector3(c[0], c[1], c[2]);
}

std::size_t DataSection::memberIndex(const char* key, std::span<const std::string_view> names) {
    const json* v = take(key);
    // names.size() is the "no member" answer: member() assigns only for a smaller index.
    if (!v) return names.size();
    // A value that is not a string skips the search and gets the same failure as an unknown name.
    // The match is exact, case included.
    if (v->is_string())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (v->get_ref<const std::string&>() == names[i]) return i;
    m_state->fail(keyPath(key), v, fmt::format("expected one of {}", fmt::join(names, ", ")));
    return names.size();
}

DataSection DataSection::section(const char* key) {
    const json* v = take(key);
    // The absent section still carries the state, since ok() on a section without one is false
    // even when the document is fine.
    if (!v) return DataSection(m_state, nullptr, keyPath(key));
    if (!v->is_object()) {
        m_state->fail(keyPath(key), v, "expected an object of keys and values");
        return DataSection(m_state, nullptr, keyPath(key));
    }
    return DataSection(m_state, v, keyPath(key));
}

DataList DataSection::list(const char* key, SizeRange size) {
    const json* v = take(key);
    if (!v) return DataList(m_state, nullptr, keyPath(key));
    if (!v->is_array() || v->size() < size.min || v->size() > size.max) {
        auto entries = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); };
        std::string expected;
        // Bounds 3 and 3 give "a list of 3 entries", 1 and no upper limit "a list of at least 1
        // entry", 2 and 4 "a list of 2 to 4 entries".
        if (size.min == size.max)
            expected = "a list of " + entries(size.min);
        else if (size.max == SizeRange{}.max)
            expected = size.min ? "a list of at least " + entries(size.min) : "a list";
        else
            expected = fmt::format("a list of {} to {} entries", size.min, size.max);
        m_state->fail(keyPath(key), v, "expected " + expected);
        return DataList(m_state, nullptr, keyPath(key));
    }
    return DataList(m_state, v, keyPath(key));
}

std::vector<std::string> DataSection::keys() {
    std::vector<std::string> out;
    if (!m_json || !ok()) return out;
    // nlohmann::json keeps its object keys sorted, so the names come out in that order.
    for (auto it = m_json->begin(); it != m_json->end(); ++it) {
        out.push_back(it.key());
        // Called only to note the key, so that onlyKnownKeys() accepts it.
        take(it.key());
    }
    return out;
}

void DataSection::onlyKnownKeys() {
    if (!m_json || !ok()) return;
    for (auto it = m_json->begin(); it != m_json->end(); ++it)
        if (std::find(m_known.begin(), m_known.end(), it.key()) == m_known.end())
            return m_state->fail(
                keyPath(it.key()), nullptr,
                fmt::format("is not a known key; expected one of {}", fmt::join(m_known, ", ")));
}

void DataSection::fail(std::string_view key, std::string_view expected) {
    if (!m_state || !ok()) return;
    const json* v = nullptr;
    if (m_json) {
        // The lookup bypasses take(), so reporting a key does not count as reading it. A key that
        // is not there, or an absent section, still fails, only without a value in the message.
        auto it = m_json->find(key);
        if (it != m_json->end()) v = &*it;
    }
    m_state->fail(keyPath(key), v, fmt::format("expected {}", expected));
}

}  // namespace te
