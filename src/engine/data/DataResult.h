#pragma once
// The one result type of every data loader: the value that was read, or the first problem.
#include <optional>
#include <utility>

#include "engine/data/DataError.h"

namespace te {

/// A value read from a data file, or the reason there is none. A failed read never hands out a
/// partly read value, so the caller's previous state stays as it was.
template <class T>
struct DataResult {
    std::optional<T> value;  ///< set when the read succeeded
    DataError error;         ///< set when it did not

    /// A result holding `v`.
    static DataResult success(T v) { return DataResult{std::move(v), {}}; }
    /// A result holding the problem `e`.
    static DataResult failure(DataError e) { return DataResult{std::nullopt, std::move(e)}; }

    /// True when a value was read.
    explicit operator bool() const { return value.has_value(); }
};

}  // namespace te
