/*
 * Checks the JSON reading layer through a model loader: read() parses a text, pulls typed fields
 * out of the root, a section and a list, and hands the record to finish(), which reports either
 * the value or the error. A failed read does not stop the loader; the document keeps the first
 * problem, and its message names the file, the key path and what was wrong. The last test goes to
 * files on disk, for depth, missing files and maps with free keys.
 */
#include "engine/data/DataDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/data/DataList.h"
#include "support/TempDir.h"

namespace {

enum class Mode { NONE, FAST, SLOW };

// Everything a loader might read, with defaults a failed read must leave alone.
struct Record {
    // Each default differs from the value in the full document below, so a reader that did nothing
    // would be noticed.
    float speed = 2;
    int count = 3;
    bool on = true;
    std::string name = "x";
    te::Color tint = te::Color::white();
    te::Vector2 offset{1, 2};
    te::Vector3 size{1, 1, 1};
    Mode mode = Mode::NONE;
    std::vector<int> order;
};

// The loader shape every game loader follows: fresh copy, reads, checks, finish().
te::DataResult<Record> read(std::string_view text) {
    // The name is only a label for messages; the text is already in memory.
    te::DataDocument doc = te::DataDocument::parse(text, "t.json");
    Record r;
    te::DataSection root = doc.root();
    root.number("speed", r.speed, {0, 10});
    root.integer("count", r.count, {1, 100});
    root.flag("on", r.on);
    root.text("name", r.name, te::TextRule::NotEmpty);
    root.colour("tint", r.tint);
    root.vector2("offset", r.offset);
    // A missing section is no error: the reads on it then leave the defaults in place, as the "{}"
    // document shows.
    te::DataSection body = root.section("body");
    body.vector3("size", r.size, {0.01, 100});
    body.member("mode", r.mode, {{"NONE", Mode::NONE}, {"FAST", Mode::FAST}, {"SLOW", Mode::SLOW}});
    // Has to follow the reads of this section, since a key counts as known once it was asked for.
    // That is also where the message gets its "size, mode".
    body.onlyKnownKeys();
    te::DataList order = root.list("order", {1, 4});
    for (std::size_t i = 0; i < order.size(); ++i) {
        int v = 0;
        // A bad entry still pushes the 0 from above, but the problem is recorded and finish() then
        // reports failure.
        order.integer(i, v, {0, 9});
        r.order.push_back(v);
    }
    // Compares two fields, so both must have been read. With 60 and false it fails under the key
    // count; an earlier problem, if there is one, keeps its place.
    if (r.count > 50 && !r.on) root.fail("count", "at most 50 while \"on\" is false");
    root.onlyKnownKeys();
    return doc.finish(std::move(r));
}

TEST(DataDocument, ReadsEveryKindOfFieldAndKeepsDefaultsForMissingKeys) {
    auto r = read(R"({"speed": 2.5, "count": 7, "on": false, "name": "abc", "tint": "FF000080",
                      "offset": [3, -4], "body": {"size": [0.5, 2, 3], "mode": "SLOW"}, "order": [2, 0]})");
    ASSERT_TRUE(r) << r.error.message();
    EXPECT_FLOAT_EQ(r.value->speed, 2.5f);
    EXPECT_EQ(r.value->count, 7);
    EXPECT_FALSE(r.value->on);
    EXPECT_EQ(r.value->name, "abc");
    // Digits go in pairs as red, green, blue, alpha: FF is 255 and 80 is 128.
    EXPECT_EQ(r.value->tint, te::Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(r.value->offset, te::Vector2(3, -4));
    EXPECT_EQ(r.value->size, te::Vector3(0.5f, 2, 3));
    EXPECT_EQ(r.value->mode, Mode::SLOW);
    EXPECT_EQ(r.value->order, (std::vector<int>{2, 0}));

    auto empty = read("{}");
    ASSERT_TRUE(empty) << empty.error.message();
    EXPECT_FLOAT_EQ(empty.value->speed, 2);
    EXPECT_EQ(empty.value->size, te::Vector3(1, 1, 1));
    EXPECT_EQ(empty.value->tint, te::Color::white());
}

TEST(DataDocument, BadValuesNameTheFileTheKeyTheValueAndWhatIsExpected) {
    struct Case {
        const char* name;
        const char* json;
        const char* message;
    } cases[] = {
        {"not JSON", "{", "t.json: is not valid JSON: parse error at line 1, column 2"},
        {"not an object", "[1]", "t.json: expected one JSON object of keys and values"},
        {"wrong type", R"({"speed": "fast"})", "t.json: speed = \"fast\": expected a number from 0 to 10"},
        {"out of range", R"({"speed": 10.5})", "t.json: speed = 10.5: expected a number from 0 to 10"},
        {"infinite as a float", R"({"offset": [1e308, 0]})",
         "t.json: offset[0] = 1e+308: expected a number within the 32-bit float range"},
        {"vector component", R"({"body": {"size": [1, 0, 1]}})",
         "t.json: body.size[1] = 0: expected a number from 0.01 to 100"},
        {"vector length", R"({"body": {"size": [1, 1]}})",
         "t.json: body.size = [1,1]: expected a list of 3 numbers, each a number from 0.01 to 100"},
        {"fraction for a whole number", R"({"count": 1.5})",
         "t.json: count = 1.5: expected a whole number from 1 to 100"},
        {"whole number too large for any int", R"({"count": 18446744073709551615})",
         "t.json: count = 18446744073709551615: expected a whole number from 1 to 100"},
        {"flag", R"({"on": 1})", "t.json: on = 1: expected true or false"},
        {"empty text", R"({"name": ""})", "t.json: name = \"\": expected a text that is not empty"},
        {"colour", R"({"tint": "#fff"})",
         "t.json: tint = \"#fff\": expected a colour of six or eight hexadecimal digits"},
        {"member", R"({"body": {"mode": "QUICK"}})",
         "t.json: body.mode = \"QUICK\": expected one of NONE, FAST, SLOW"},
        {"section type", R"({"body": 3})", "t.json: body = 3: expected an object of keys and values"},
        {"unknown key in a section", R"({"body": {"sise": [1, 1, 1]}})",
         "t.json: body.sise: is not a known key; expected one of size, mode"},
        {"unknown key at the top", R"({"sped": 1})",
         "t.json: sped: is not a known key; expected one of speed,"},
        {"list length", R"({"order": []})", "t.json: order = []: expected a list of 1 to 4 entries"},
        {"list entry", R"({"order": [1, 10]})", "t.json: order[1] = 10: expected a whole number from 0 to 9"},
        {"rule across fields", R"({"count": 60, "on": false})",
         "t.json: count = 60: expected at most 50 while \"on\" is false"},
        {"first problem wins", R"({"speed": -1, "count": 0})",
         "t.json: speed = -1: expected a number from 0 to 10"},
        {"long value shortened",
         R"({"name": 1, "tint": "0123456789012345678901234567890123456789012345678901234567890123"})",
         "t.json: name = 1: expected a text that is not empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = read(c.json);
        ASSERT_FALSE(r);
        // Only the start is compared, because some expected texts stop early: more key names
        // follow "speed,", for example.
        EXPECT_TRUE(r.error.message().starts_with(c.message)) << r.error.message();
        EXPECT_EQ(r.error.file, "t.json");
    }
    // Needs its own document: in the last table case the bad name is reported first and hides the
    // long tint.
    auto longValue = read(R"({"tint": "0123456789012345678901234567890123456789012345678901234567890123"})");
    ASSERT_FALSE(longValue);
    EXPECT_LE(longValue.error.value.size(), 60u);
    EXPECT_TRUE(longValue.error.value.ends_with("...")) << longValue.error.value;
}

TEST(DataDocument, FilesThatCannotBeReadAndFreeKeyMaps) {
    te::testing::TempDir dir;
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before load() opens the file.
        std::ofstream(dir / "deep.json")
            << "{\"a\":" << std::string(100000, '[') << std::string(100000, ']') << "}";
    }
    auto deep = te::DataDocument::load(dir / "deep.json");
    EXPECT_FALSE(deep.ok());
    EXPECT_EQ(
        deep.error().message().rfind((dir / "deep.json").string() + ": is nested deeper than 64 levels", 0),
        0u)
        << deep.error().message();

    auto missing = te::DataDocument::load(dir / "none.json");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message(), (dir / "none.json").string() + ": cannot be read");
    // A failed document still gives out a root that can be asked, and it counts as not present.
    EXPECT_FALSE(missing.root().present());

    { std::ofstream(dir / "map.json") << R"({"vars": {"a": "1", "b": "2"}, "need": null})"; }
    auto doc = te::DataDocument::load(dir / "map.json");
    te::DataSection root = doc.root();
    te::DataSection vars = root.section("vars");
    std::map<std::string, std::string> m;
    // The keys are data here. m[k] creates the entry that text() fills, and each read marks its
    // key as known, so onlyKnownKeys() has nothing to object to.
    for (const std::string& k : vars.keys()) vars.text(k.c_str(), m[k]);
    vars.onlyKnownKeys();
    // A key holding null counts as present. The absent one records the problem, with the second
    // argument as the expected part of the message.
    EXPECT_TRUE(root.require("need", "anything"));
    EXPECT_FALSE(root.require("other", "a list of pictures"));
    ASSERT_FALSE(doc.ok());
    EXPECT_EQ(m, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(doc.error().message(),
              (dir / "map.json").string() + ": other: is missing; expected a list of pictures");
}

}  // namespace
