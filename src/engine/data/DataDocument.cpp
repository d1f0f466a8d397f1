/*
 * Turns JSON text or a file into a document whose root section callers read from. Bad input is
 * recorded in the shared DataState rather than returned separately, so parse and load hand back a
 * document either way and callers check ok().
 */
#include "engine/data/DataDocument.h"

#include <string_view>

#include "engine/core/FileBytes.h"
#include "engine/data/DataState.h"
#include "engine/data/JsonBounds.h"

namespace te {

DataDocument::DataDocument(std::unique_ptr<DataState> state) : m_state(std::move(state)) {}
// Moving hands over the pointer while the state stays at its heap address, so pointers given out
// by root() remain valid. The moved-from document has no state and may only be assigned to or
// destroyed.
DataDocument::DataDocument(DataDocument&&) noexcept = default;
DataDocument& DataDocument::operator=(DataDocument&&) noexcept = default;
DataDocument::~DataDocument() = default;

DataDocument DataDocument::parse(std::string_view text, std::string file) {
    auto state = std::make_unique<DataState>();
    state->file = std::move(file);
    std::string why;
    state->root = parseJsonWithin(text, kMaxJsonDepth, why);
    if (state->root.is_discarded()) {
        state->fail("", nullptr, why);
        // Returns at once, as a discarded root is not an object either and would go on to report
        // the second, less precise message.
        return DataDocument(std::move(state));
    }
    // Catches well-formed JSON of the wrong shape, such as [1,2] or 5.
    if (!state->root.is_object()) state->fail("", nullptr, "expected one JSON object of keys and values");
    return DataDocument(std::move(state));
}

DataDocument DataDocument::load(const std::filesystem::path& path) {
    const std::optional<std::string> text = readFileBytes(path);
    if (!text) {
        auto state = std::make_unique<DataState>();
        state->file = path.string();
        state->fail("", nullptr, "cannot be read");
        return DataDocument(std::move(state));
    }
    return parse(*text, path.string());
}

DataSection DataDocument::root() {
    // Failed documents yield a section with a null node, even if the root itself parsed as an
    // object.
    const bool usable = !m_state->failed && m_state->root.is_object();
    return DataSection(m_state.get(), usable ? &m_state->root : nullptr, "");
}

bool DataDocument::ok() const {
    return !m_state->failed;
}

const DataError& DataDocument::error() const {
    return m_state->error;
}

void DataDocument::fail(std::string what) {
    m_state->fail("", nullptr, std::move(what));
}

}  // namespace te
