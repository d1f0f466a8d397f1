#pragma once
// One upload of the game's outbox, read and checked: the JSON body
//     {"install_id": "...", "first_launch_ms": 1767225600000,
//      "events": [{"id", "time_ms", "session", "service", "name", "params", "install_id"?,
//      "first_launch_ms"?}]}
// becomes the rows to store. install_id and first_launch_ms may be given per event or for the batch;
// an event given neither keeps them empty (null in the database).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace te::collector {

class EventSchema;

/// One checked event as it is stored.
struct EventRow {
    std::string id;
    std::string day;  ///< UTC day of time_ms, "YYYY-MM-DD"
    int64_t timeMs = 0;
    std::optional<std::string> installId;
    std::optional<int64_t> firstLaunchMs;
    std::string session, service, name;
    std::string params;  ///< JSON object text
};

struct IngestBatch {
    int status = 200;     ///< 200 when the batch may be stored, else the answer to give (400, 413)
    std::string message;  ///< what is wrong, naming the event and the field
    std::vector<EventRow> rows;
    size_t events = 0;      ///< events in the batch
    std::string installId;  ///< the batch's install, empty when it carries none
    std::string rateKey;    ///< whose rate limit the upload counts against

    /// Reads and checks `body` against the schema.
    static IngestBatch read(std::string_view body, const EventSchema& schema);
    /// The UTC day "YYYY-MM-DD" of a Unix millisecond time (the day an event falls on).
    static std::string utcDay(int64_t unixMs);
};

}  // namespace te::collector
