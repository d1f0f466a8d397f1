#pragma once
// The game's analytics events as the data file assets/data/events.json lists them: each event's
// service, name and parameters (type and size), the limits of one upload, and what an event counts
// as in the report. The collector checks every received event against it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/DataResult.h"

namespace te {
class DataDocument;
}

namespace te::collector {

/// One parameter an event carries.
struct EventParamRule {
    enum class Type { Text, Integer, Number };
    Type type = Type::Text;
    int maxChars = 256;  ///< texts: most UTF-8 bytes
    double min = 0;      ///< integers and numbers: inclusive bounds
    double max = 0;
};

/// One event of one service.
struct EventRule {
    std::string service;
    std::string name;
    std::map<std::string, EventParamRule> params;  ///< every one required, no others allowed
    std::vector<std::string> countsAs;             ///< report categories ("rewarded_video")
};

/// Limits of one upload.
struct BatchLimits {
    size_t batchBytes = 1 << 20;
    size_t batchEvents = 1000;
    size_t idChars = 64;
    size_t sessionChars = 64;
    size_t installIdChars = 64;
    size_t params = 16;
};

class EventSchema {
public:
    /// Reads the events file; a bad file is the first problem found in it.
    static DataResult<EventSchema> load(const std::filesystem::path& path);
    static DataResult<EventSchema> parse(const std::string& text, const std::string& fileName);

    const BatchLimits& limits() const { return m_limits; }
    /// The rule of (service, name), or null when the game sends no such event.
    const EventRule* find(const std::string& service, const std::string& name) const;
    /// Checks the parameters of one event; empty when they are right, else what is wrong.
    std::string checkParams(const EventRule& rule, const nlohmann::json& params) const;
    /// The (service, name) pairs that count as `category` in the report.
    std::vector<std::pair<std::string, std::string>> countedAs(const std::string& category) const;
    const std::vector<std::string>& categories() const { return m_categories; }
    size_t size() const { return m_rules.size(); }

private:
    static DataResult<EventSchema> read(DataDocument doc);

    BatchLimits m_limits;
    std::vector<std::string> m_services;
    std::vector<std::string> m_categories;
    std::map<std::pair<std::string, std::string>, EventRule> m_rules;
};

}  // namespace te::collector
