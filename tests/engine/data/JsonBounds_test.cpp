#include "engine/data/JsonBounds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
}

}  // namespace

TEST(JsonBounds, DocumentsDeeperThanTheLimitAreRefusedBeforeAnythingIsBuilt) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // empty: parsed
    } cases[] = {
        {"at the limit", nested(64), ""},
        {"one deeper", nested(65), "is nested deeper than 64 levels of arrays and objects (at byte 64)"},
        {"objects count too", "{\"a\":" + nested(64) + "}", "is nested deeper than 64 levels"},
        {"100,000 arrays", nested(100000), "is nested deeper than 64 levels"},
        {"brackets inside strings", "[\"" + std::string(1000, '[') + "\\\"[\"]", ""},
        {"not JSON", "{\"a\":", "is not valid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const nlohmann::json j = te::parseJsonWithin(c.text, 64, error);
        if (c.error.empty()) {
            EXPECT_FALSE(j.is_discarded()) << error;
            EXPECT_EQ(j.dump(), nlohmann::json::parse(c.text).dump());
        } else {
            EXPECT_TRUE(j.is_discarded());
            EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        }
    }
}
