/*
 * Feeds parseJsonWithin texts of different depth with a bound of 64 and checks that failure comes
 * back as a discarded value plus an error text, for too much nesting as well as for broken JSON.
 */
#include "engine/data/JsonBounds.h"

#include <gtest/gtest.h>

namespace te {
namespace {

// Depth 2 gives "[[]]": the innermost array is empty and counts as a level.
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonBounds, ParsesWithinTheDepthAndRefusesBeyondItNamingTheBound) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        const char* errorHas;
    };
    const Case cases[] = {
        {"flat object", R"({"a": 1, "b": [1, 2]})", true, ""},
        {"exactly the bound", nested(64), true, ""},
        {"one past the bound", nested(65), false, "more than 64"},
        {"fifty thousand arrays", nested(50000), false, "more than 64"},
        {"objects count too",
         std::string(40, '[') + R"({"a":{"b":{"c":[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]}}})" +
             std::string(40, ']'),
         false, "more than 64"},
        {"broken text", "{\"a\": ", false, "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts filled, so that a success which left the old text in place would show.
        std::string error = "stale";
        nlohmann::json v = parseJsonWithin(c.text, 64, error);
        EXPECT_EQ(!v.is_discarded(), c.ok);
        if (c.ok) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace te
