#pragma once
// The game team's report from the events table: daily players and sessions, day-1 and day-7 retention
// by first-launch day, the level funnel, ads shown per player, booster and gift uptake. A player is an
// install; events of builds that send no install id count one player per session.
#include <string>
#include <vector>

namespace te::collector {

class EventSchema;
class PgConnection;

struct ReportTable {
    std::string title;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<size_t> chartColumns;  ///< numeric columns drawn as bars (the first is the label)
    std::string note;                  ///< shown under the table (e.g. why it is empty)
};

struct Report {
    std::string since;  ///< first day, YYYY-MM-DD
    std::vector<ReportTable> tables;
    std::string error;  ///< set when a query failed

    /// Runs the report's queries from day `since` on.
    static Report build(PgConnection& db, const EventSchema& schema, const std::string& since);
    /// The tables as aligned text.
    std::string text() const;
};

}  // namespace te::collector
