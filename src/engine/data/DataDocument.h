#pragma once
// A parsed data file (JSON) and the first problem found while reading it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/DataError.h"
#include "engine/data/DataResult.h"
#include "engine/data/DataSection.h"

namespace te {

struct DataState;

/// Owns one parsed document; its sections and lists point into it. A document that did not parse
/// (or whose top is not an object) has a root that reads nothing, and finish() reports why.
class DataDocument {
public:
    /// Parses JSON text; `file` names it in every message.
    static DataDocument parse(std::string_view text, std::string file);
    /// Reads and parses the file at `path`; a file that cannot be read is "<path>: cannot be read".
    static DataDocument load(const std::filesystem::path& path);

    DataDocument(DataDocument&&) noexcept;
    DataDocument& operator=(DataDocument&&) noexcept;
    ~DataDocument();

    /// The top object of the file.
    DataSection root();
    /// False once any read failed.
    bool ok() const;
    /// The first problem (meaningful when !ok()).
    const DataError& error() const;
    /// Records a problem of the file itself, unless one is recorded already.
    void fail(std::string what);

    /// `value` when every read succeeded, else the first problem.
    template <class T>
    DataResult<T> finish(T value) const {
        if (!ok()) return DataResult<T>::failure(error());
        return DataResult<T>::success(std::move(value));
    }

private:
    explicit DataDocument(std::unique_ptr<DataState> state);
    std::unique_ptr<DataState> m_state;
};

}  // namespace te
