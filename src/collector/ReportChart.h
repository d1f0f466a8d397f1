#pragma once
// The report drawn as one PNG: a panel of labelled bars per table.
#include <string>

namespace te::collector {

struct Report;

class ReportChart {
public:
    /// Draws `report` into a PNG at `path` with the font at `fontPath`; false with `error` set when
    /// the file cannot be written.
    static bool save(const Report& report, const std::string& path, const std::string& fontPath,
                     std::string* error);
};

}  // namespace te::collector
