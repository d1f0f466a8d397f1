/*
 * Lays out a report as a picture of fixed width: a title strip of 50 pixels, then one 250-pixel
 * panel per table in the report's order. The canvas height follows from the number of tables, and
 * each panel parses the table's text cells back into numbers to size its bars. Without a usable
 * font the bars are still drawn, only unlabelled.
 */
#include "collector/ReportChart.h"

#include <fmt/format.h>
#include <algorithm>
#include <cstdlib>

#include "collector/PngCanvas.h"
#include "collector/Report.h"

namespace te::collector {

namespace {

constexpr int kWidth = 1000;
constexpr int kPanelHeight = 250;
constexpr int kMargin = 24;
constexpr Rgb kBackground{250, 250, 247}, kInk{40, 40, 48}, kGrid{220, 220, 215};
constexpr Rgb kSeries[] = {{66, 118, 199}, {236, 133, 48}};

double cellNumber(const std::string& s) {
    return std::strtod(s.c_str(), nullptr);  // "12.5%" reads as 12.5; "-" as 0
}

void panel(PngCanvas& c, const ReportTable& t, int top) {
    c.text(kMargin, top + 6, t.title, 20, kInk);
    // Legend: the drawn columns' names.
    int lx = kMargin + c.textWidth(t.title, 20) + 24;
    // kSeries has two colours, so at most two columns are drawn.
    for (size_t s = 0; s < t.chartColumns.size() && s < 2; ++s) {
        c.fill(lx, top + 12, 12, 12, kSeries[s]);
        lx += 16 + c.text(lx + 16, top + 9, t.columns[t.chartColumns[s]], 14, kInk) + 16;
    }
    const int chartTop = top + 40, chartBottom = top + kPanelHeight - 40;
    const int left = kMargin + 8, right = kWidth - kMargin;
    c.fill(left, chartBottom, right - left, 1, kInk);
    if (t.rows.empty()) {
        c.text(left + 8, chartTop + 40, t.note.empty() ? "no data" : t.note, 15, kInk);
        return;
    }
    double maxV = 0;
    // Rows that are not shown count towards the scale too, and both series share it.
    for (auto& row : t.rows)
        for (size_t col : t.chartColumns) maxV = std::max(maxV, cellNumber(row[col]));
    // Keeps the bar height below from dividing by zero when no value is above 0.
    if (maxV <= 0) maxV = 1;
    for (int g = 1; g <= 4; ++g)
        c.fill(left, chartBottom - (chartBottom - chartTop) * g / 4, right - left, 1, kGrid);
    // At most 40 groups fit; a longer table shows its last ones.
    const size_t shown = std::min<size_t>(t.rows.size(), 40), first = t.rows.size() - shown;
    // The plot is 944 pixels wide: 40 groups get 23 each, and two series then get bars of (23 - 8)
    // / 2 = 7.
    const int group = (right - left) / static_cast<int>(shown);
    const int series = static_cast<int>(std::min<size_t>(t.chartColumns.size(), 2));
    const int bar = std::max(2, (group - 8) / series);
    for (size_t i = 0; i < shown; ++i) {
        const auto& row = t.rows[first + i];
        const int gx = left + static_cast<int>(i) * group + 4;
        for (int s = 0; s < series; ++s) {
            const std::string& cell = row[t.chartColumns[s]];
            // The plot is 170 pixels tall, so a value of 25 on a scale up to 100 gives a bar of
            // 42.
            const int h = static_cast<int>((chartBottom - chartTop) * cellNumber(cell) / maxV);
            c.fill(gx + s * bar, chartBottom - h, bar - 1, h, kSeries[s]);
            // Values are written only over wide bars: with two series that means up to 16 groups
            // (59 pixels each, bars of 25).
            if (bar >= 24) {
                const int w = c.textWidth(cell, 12);
                c.text(gx + s * bar + (bar - w) / 2, chartBottom - h - 16, cell, 12, kInk);
            }
        }
        // Day labels lose their year when space is short.
        std::string label = row[0];
        if (c.textWidth(label, 12) > group - 2 && label.size() == 10) label = label.substr(5);
        // A label that is still too wide is drawn only on every fifth group, which leaves it more
        // room.
        if (c.textWidth(label, 12) <= group - 2 || i % 5 == 0)
            c.text(gx + (group - 8 - c.textWidth(label, 12)) / 2, chartBottom + 6, label, 12, kInk);
    }
}

}  // namespace

bool ReportChart::save(const Report& report, const std::string& path, const std::string& fontPath,
                       std::string* error) {
    const int height = 50 + kPanelHeight * static_cast<int>(report.tables.size());
    PngCanvas c(kWidth, height, kBackground, fontPath);
    c.text(kMargin, 12, fmt::format("Tessera events since {}", report.since), 24, kInk);
    for (size_t i = 0; i < report.tables.size(); ++i)
        panel(c, report.tables[i], 50 + kPanelHeight * static_cast<int>(i));
    return c.save(path, error);
}

}  // namespace te::collector
