/*
 * Turns the body of an upload into rows to store, or into a refusal with a status and a message.
 * read goes from cheap tests to dear ones: the size before parsing, the batch's own fields before
 * the events, and an event's keys and types before its parameters, which the schema checks. The
 * first fault refuses the whole batch, and the refusal carries no rows. checkId and checkTime
 * return an empty text for a good value, so a non-empty one is passed on as the message.
 */
#include "collector/IngestBatch.h"

#include <fmt/format.h>
#include <chrono>
#include <nlohmann/json.hpp>

#include "collector/EventSchema.h"
#include "engine/data/JsonBounds.h"

namespace te::collector {

namespace {

using nlohmann::json;

// Times before 2000 or after 2100 are a broken clock or a forged event, not a player.
constexpr int64_t kEarliestMs = 946684800000;  // 2000-01-01
constexpr int64_t kLatestMs = 4102444800000;   // 2100-01-01

// A field missing from this list is refused as unknown, so a new optional field has to be added
// here before read can use it.
const std::initializer_list<std::string_view> kEventKeys = {
    "id", "time_ms", "session", "service", "name", "params", "install_id", "first_launch_ms"};

// The ranges are compared directly, so a byte of a non-ASCII character matches none of them, and
// an id that passes has one byte per character. An empty text passes too; checkId refuses it
// beforehand.
bool idChars(std::string_view s) {
    for (char c : s) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        c == '-' || c == '_' || c == '.' || c == ':';
        if (!ok) return false;
    }
    return true;
}

// A text field of 1 … max id characters; empty when right, else what is wrong.
std::string checkId(const json& v, std::string_view field, size_t max) {
    if (!v.is_string()) return fmt::format("{} must be a text", field);
    const auto& s = v.get_ref<const std::string&>();
    if (s.empty() || s.size() > max) return fmt::format("{} must have 1 to {} characters", field, max);
    if (!idChars(s)) return fmt::format("{} may hold only letters, digits and - _ . :", field);
    return {};
}

std::string checkTime(const json& v, std::string_view field) {
    if (!v.is_number_integer()) return fmt::format("{} must be an integer (Unix milliseconds)", field);
    // An unsigned value beyond the int64_t range turns negative here and so fails the lower bound.
    const int64_t t = v.get<int64_t>();
    // The upper bound is exclusive: 4102444799999 is the last time accepted, which keeps the year
    // from utcDay at four digits.
    if (t < kEarliestMs || t >= kLatestMs)
        return fmt::format("{} = {} is not a time between 2000 and 2100 in Unix milliseconds", field, t);
    return {};
}

IngestBatch refuse(int status, std::string message) {
    IngestBatch b;
    b.status = status;
    b.message = std::move(message);
    return b;
}

}  // namespace

std::string IngestBatch::utcDay(int64_t unixMs) {
    using namespace std::chrono;
    // floor rounds towards the past, so -1 falls on 1969-12-31, where truncation would give
    // 1970-01-01. 1767225600000 gives 2026-01-01, and one millisecond less gives 2025-12-31.
    const sys_days day = floor<days>(sys_time<milliseconds>(milliseconds(unixMs)));
    const year_month_day ymd(day);
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()));
}

IngestBatch IngestBatch::read(std::string_view body, const EventSchema& schema) {
    const BatchLimits& lim = schema.limits();
    if (body.size() > lim.batchBytes)
        return refuse(413,
                      fmt::format("the batch has {} bytes; send at most {}", body.size(), lim.batchBytes));
    // Within the engine's depth bound: a copy of a value nested a million deep would overflow the stack.
    std::string parseError;
    json doc = parseJsonWithin(body, kMaxJsonDepth, parseError);
    if (doc.is_discarded() || !doc.is_object())
        return refuse(400, "the body must be a JSON object {\"events\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "events" && it.key() != "install_id" && it.key() != "first_launch_ms")
            return refuse(400, fmt::format("unknown field '{}' in the batch", it.key()));
    auto events = doc.find("events");
    if (events == doc.end() || !events->is_array()) return refuse(400, "events must be a list");
    if (events->empty()) return refuse(400, "events is empty: send at least one event");
    if (events->size() > lim.batchEvents)
        return refuse(
            413, fmt::format("the batch has {} events; send at most {}", events->size(), lim.batchEvents));

    // These stay JSON null when the batch lacks the field; the is_string and is_number_integer
    // tests below then leave the row's value unset.
    json batchInstall, batchFirst;
    if (auto it = doc.find("install_id"); it != doc.end()) {
        if (auto e = checkId(*it, "install_id", lim.installIdChars); !e.empty()) return refuse(400, e);
        batchInstall = *it;
    }
    if (auto it = doc.find("first_launch_ms"); it != doc.end()) {
        if (auto e = checkTime(*it, "first_launch_ms"); !e.empty()) return refuse(400, e);
        batchFirst = *it;
    }

    IngestBatch out;
    out.events = events->size();
    out.rows.reserve(events->size());
    for (size_t i = 0; i < events->size(); ++i) {
        const json& ev = (*events)[i];
        auto bad = [&](const std::string& what) {
            return refuse(400, fmt::format("events[{}]: {}", i, what));
        };
        if (!ev.is_object()) return bad("must be an object");
        for (auto it = ev.begin(); it != ev.end(); ++it)
            if (std::find(kEventKeys.begin(), kEventKeys.end(), it.key()) == kEventKeys.end())
                return bad(fmt::format("unknown field '{}'", it.key()));
        // This must come before the ev[...] reads: ev is const, and operator[] on a const object
        // requires the key to exist.
        for (const char* k : {"id", "time_ms", "session", "service", "name"})
            if (!ev.contains(k)) return bad(fmt::format("{} is missing", k));
        if (auto e = checkId(ev["id"], "id", lim.idChars); !e.empty()) return bad(e);
        if (auto e = checkTime(ev["time_ms"], "time_ms"); !e.empty()) return bad(e);
        if (auto e = checkId(ev["session"], "session", lim.sessionChars); !e.empty()) return bad(e);
        if (!ev["service"].is_string() || !ev["name"].is_string())
            return bad("service and name must be texts");
        // get_ref throws on another type, hence the string test above. The references point into
        // doc, which is not changed after parsing.
        const auto& service = ev["service"].get_ref<const std::string&>();
        const auto& name = ev["name"].get_ref<const std::string&>();
        const EventRule* rule = schema.find(service, name);
        // At most the first 64 bytes of each name are echoed, since nothing but the batch size has
        // bounded them so far.
        if (!rule)
            return bad(
                fmt::format("'{}' of service '{}' is not an event in events.json: list it there or fix "
                            "the sender",
                            name.substr(0, 64), service.substr(0, 64)));
        static const json kNoParams = json::object();
        // Absent params are checked as an empty object, so they pass for an event without
        // parameters and are reported missing for one with them.
        const json& params = ev.contains("params") ? ev["params"] : kNoParams;
        if (auto e = schema.checkParams(*rule, params); !e.empty()) return bad(name + ": " + e);

        const json& install = ev.contains("install_id") ? ev["install_id"] : batchInstall;
        const json& first = ev.contains("first_launch_ms") ? ev["first_launch_ms"] : batchFirst;
        // Only the event's own value needs a check; the batch's was checked before the loop.
        if (ev.contains("install_id"))
            if (auto e = checkId(install, "install_id", lim.installIdChars); !e.empty()) return bad(e);
        if (ev.contains("first_launch_ms"))
            if (auto e = checkTime(first, "first_launch_ms"); !e.empty()) return bad(e);
        // One outbox belongs to one install: a batch mixing installs is a fault of the sender.
        const std::string installText = install.is_string() ? install.get<std::string>() : std::string();
        // No install id counts as an empty text, so a batch whose first event resolves to a1 and
        // the next to none is refused too.
        if (i == 0)
            out.installId = installText;
        else if (installText != out.installId)
            return bad("install_id differs from the batch's first event");

        EventRow& row = out.rows.emplace_back();
        row.id = ev["id"].get<std::string>();
        row.timeMs = ev["time_ms"].get<int64_t>();
        row.day = utcDay(row.timeMs);
        if (install.is_string()) row.installId = installText;
        if (first.is_number_integer()) row.firstLaunchMs = first.get<int64_t>();
        row.session = ev["session"].get<std::string>();
        row.service = service;
        row.name = name;
        row.params = params.dump();
    }
    // Builds without an install id are limited per session: the nearest thing to one player they carry.
    out.rateKey = out.installId.empty() ? "session:" + (*events)[0]["session"].get<std::string>()
                                        : "install:" + out.installId;
    // status is still its default 200, which marks the batch as fit to store.
    return out;
}

}  // namespace te::collector
