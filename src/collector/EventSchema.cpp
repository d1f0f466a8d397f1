/*
 * Turns the events data file into limits, name lists and a map of rules, then answers questions
 * about single events from that map. load and parse differ only in where the document comes from;
 * read does the work for both. It takes limits, services and counts before the events, because the
 * events are checked against those three. Afterwards find gives the rule of a received event,
 * checkParams holds the event's params against that rule, and countedAs goes the other way, from a
 * report category to its events.
 */
#include "collector/EventSchema.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/data/DataDocument.h"
#include "engine/data/DataList.h"

namespace te::collector {

namespace {

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

void readLimits(DataSection s, BatchLimits& l) {
    auto size = [&](const char* key, size_t& into, int max) {
        int v = static_cast<int>(into);
        s.integer(key, v, {1, max});
        into = static_cast<size_t>(v);
    };
    size("batch_bytes", l.batchBytes, 64 << 20);
    size("batch_events", l.batchEvents, 100000);
    size("id_chars", l.idChars, 1024);
    size("session_chars", l.sessionChars, 1024);
    size("install_id_chars", l.installIdChars, 1024);
    size("params", l.params, 256);
    s.onlyKnownKeys();
}

EventParamRule readParam(DataSection s) {
    EventParamRule r;
    s.require("type", "text, integer or number");
    s.member("type", r.type,
             {{"text", EventParamRule::Type::Text},
              {"integer", EventParamRule::Type::Integer},
              {"number", EventParamRule::Type::Number}});
    // A text is bounded by its length alone and a number by min and max alone, so each branch
    // reads just its own keys.
    if (r.type == EventParamRule::Type::Text) {
        s.integer("max_chars", r.maxChars, {0, 65536});
    } else {
        float lo = 0, hi = 0;
        s.require("min", "the smallest value allowed");
        s.require("max", "the largest value allowed");
        s.number("min", lo);
        s.number("max", hi);
        r.min = lo;
        r.max = hi;
        // Equal bounds pass: min 5 with max 5 admits the single value 5.
        if (hi < lo) s.fail("max", "a value not below min");
    }
    s.onlyKnownKeys();
    return r;
}

}  // namespace

DataResult<EventSchema> EventSchema::load(const std::filesystem::path& path) {
    return read(DataDocument::load(path));
}

DataResult<EventSchema> EventSchema::parse(const std::string& text, const std::string& fileName) {
    return read(DataDocument::parse(text, fileName));
}

DataResult<EventSchema> EventSchema::read(DataDocument doc) {
    DataSection root = doc.root();
    EventSchema s;
    std::string about;
    root.text("about", about);
    readLimits(root.section("limits"), s.m_limits);
    root.require("services", "the list of service names");
    DataList services = root.list("services", {1, 16});
    for (size_t i = 0; i < services.size(); ++i) {
        std::string name;
        services.text(i, name, TextRule::NotEmpty);
        s.m_services.push_back(name);
    }
    DataList counts = root.list("counts", {0, 64});
    for (size_t i = 0; i < counts.size(); ++i) {
        std::string name;
        counts.text(i, name, TextRule::NotEmpty);
        s.m_categories.push_back(name);
    }
    root.require("events", "the list of the game's events");
    DataList events = root.list("events", {1, 10000});
    for (size_t i = 0; i < events.size() && doc.ok(); ++i) {
        DataSection e = events.section(i);
        EventRule r;
        e.require("service", "one of the services");
        e.require("name", "the event's name");
        e.text("service", r.service, TextRule::NotEmpty);
        e.text("name", r.name, TextRule::NotEmpty);
        if (doc.ok() && !contains(s.m_services, r.service)) e.fail("service", "one of the listed services");
        DataSection params = e.section("params");
        for (const std::string& key : params.keys()) r.params[key] = readParam(params.section(key.c_str()));
        // With limits.params at 16, 16 parameters pass and a 17th fails the event.
        if (r.params.size() > s.m_limits.params) e.fail("params", "no more parameters than limits.params");
        DataList as = e.list("counts_as", {0, 16});
        for (size_t j = 0; j < as.size(); ++j) {
            std::string c;
            as.text(j, c, TextRule::NotEmpty);
            if (doc.ok() && !contains(s.m_categories, c)) as.fail(j, "one of the listed counts");
            r.countsAs.push_back(c);
        }
        e.onlyKnownKeys();
        if (!doc.ok()) break;
        // The key copies both names, which must happen before r is moved into the map.
        auto key = std::make_pair(r.service, r.name);
        // emplace leaves an existing entry as it is, so without this test a second listing of the
        // pair would vanish unnoticed.
        if (s.m_rules.count(key)) e.fail("name", "a (service, name) pair listed once");
        s.m_rules.emplace(std::move(key), std::move(r));
    }
    root.onlyKnownKeys();
    return doc.finish(std::move(s));
}

// The pointer leads into m_rules, so it must not outlive the schema.
const EventRule* EventSchema::find(const std::string& service, const std::string& name) const {
    auto it = m_rules.find({service, name});
    return it == m_rules.end() ? nullptr : &it->second;
}

// Works in two passes: the first refuses names the rule lacks, the second walks the rule and finds
// missing or wrong values. With a rule of {a, b}, params holding a and c are answered with a
// complaint about c, before b is missed. The first problem found ends the check.
std::string EventSchema::checkParams(const EventRule& rule, const nlohmann::json& params) const {
    if (!params.is_object()) return "params must be an object";
    for (auto it = params.begin(); it != params.end(); ++it)
        if (!rule.params.count(it.key()))
            return fmt::format("parameter '{}' is not one of {}.{}'s", it.key(), rule.service, rule.name);
    for (const auto& [name, p] : rule.params) {
        auto it = params.find(name);
        if (it == params.end()) return fmt::format("parameter '{}' is missing", name);
        switch (p.type) {
            case EventParamRule::Type::Text:
                if (!it->is_string()) return fmt::format("parameter '{}' must be a text", name);
                // size() counts bytes: three times é is 6 bytes in UTF-8 and fails a maxChars of
                // 5.
                if (it->get_ref<const std::string&>().size() > static_cast<size_t>(p.maxChars))
                    return fmt::format("parameter '{}' is longer than {} bytes", name, p.maxChars);
                break;
            case EventParamRule::Type::Integer: {
                // 5.0 is refused here, as the JSON library keeps it as a float.
                if (!it->is_number_integer()) return fmt::format("parameter '{}' must be an integer", name);
                // The bounds are doubles, so the value is compared as one; an unsigned value
                // beyond the int64_t range stays large instead of turning negative.
                const double v = it->get<double>();
                if (v < p.min || v > p.max)
                    return fmt::format("parameter '{}' = {} is outside {} … {}", name, it->dump(), p.min,
                                       p.max);
                break;
            }
            case EventParamRule::Type::Number: {
                if (!it->is_number()) return fmt::format("parameter '{}' must be a number", name);
                const double v = it->get<double>();
                // A NaN is neither below min nor above max, so the range tests alone would let it
                // through.
                if (!std::isfinite(v) || v < p.min || v > p.max)
                    return fmt::format("parameter '{}' = {} is outside {} … {}", name, it->dump(), p.min,
                                       p.max);
                break;
            }
        }
    }
    return {};
}

// Scans all rules; the result follows the map's order, by service and then name, and is empty for
// a category no event lists.
std::vector<std::pair<std::string, std::string>> EventSchema::countedAs(const std::string& category) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, r] : m_rules)
        if (contains(r.countsAs, category)) out.push_back(key);
    return out;
}

}  // namespace te::collector
