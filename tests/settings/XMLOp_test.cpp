/*
 * Checks how settings records are turned into XML text and back, from single numbers up to whole
 * files. The round trip is deliberately not complete: fields marked as kept out of the file, and
 * the names of upgrades, are dropped by the writer and ignored by the reader, so they come back
 * with their defaults. Unknown elements are skipped, but a bad value in a known element rejects
 * the whole document with an error that names the place. The file functions are tested in a
 * temporary folder, the text functions purely in memory.
 */
#include "settings/XMLOp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

using namespace tessera;

namespace {

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CONSTATNS>" + body + "</CONSTATNS>";
}

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The upgrades carry names and local_coin_factor differs from its default of 1, so a round trip
// shows that these are lost. The expected record has to be adjusted for both before it is
// compared.
CONSTATNS sample() {
    CONSTATNS c;
    c.FUEL_BASE = 250;
    c.TIMESTEP = 0.011f;
    c.HIT_FEEDBACK = 3;
    c.COIN_BEIZER_ENABLED = false;
    c.local_coin_factor = 7;  // kept out of the file
    c.upgrades = std::vector<CONSTATNS::UPGRADES>{{0, "offline", 10, 1.5f, 1.1f}, {1, "coin", 20, 2, 1.2f}};
    c.characters =
        std::vector<CONSTATNS::CHARACTERS>{{0, UNLOCKTYPE::FREE, 0, 0}, {1, UNLOCKTYPE::VIDEOS, 3, 0}};
    return c;
}

}  // namespace

TEST(XMLOp, FloatsUseTheShortestInvariantFormThatReadsBack) {
    struct Case {
        float v;
        const char* text;
    } cases[] = {{0.011f, "0.011"}, {100, "100"}, {1.3f, "1.3"},      {-2.5f, "-2.5"},
                 {1e20f, "1e+20"},  {0, "0"},     {HUGE_VALF, "INF"}, {-HUGE_VALF, "-INF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(XMLOp::formatFloat(c.v), c.text);
        EXPECT_EQ(XMLOp::parseFloat(c.text), c.v);
    }
    // NaN never equals itself, so it cannot sit in the table above, which compares with ==.
    EXPECT_TRUE(std::isnan(*XMLOp::parseFloat("NaN")));
    // The whole text must be one number in the expected form: a trailing "f" or an unfinished
    // exponent fails, a comma is no decimal point, and the special values are accepted only in the
    // spelling INF and NaN.
    for (const char* bad : {"abc", "", "1,5", "inf", "nan", "1e", "--1", "+-1", "0x10", "1.5f", "1e999"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(XMLOp::parseFloat(bad));
    }
    EXPECT_EQ(XMLOp::parseFloat(" +.5 \n"), 0.5f);
    // The two ends of the range differ. A value too small for a float becomes 0, while one above
    // the largest float, about 3.4e38, gives no value at all instead of infinity; only the text
    // INF yields that.
    EXPECT_EQ(XMLOp::parseFloat("1e-50"), 0.0f) << "below the float range reads as 0";
    EXPECT_FALSE(XMLOp::parseFloat("3.5e38")) << "above the float range";
    EXPECT_EQ(XMLOp::parseInt(" -12 "), -12);
    // 2147483648 is one more than the largest 32-bit int, so it must be refused and not wrap round
    // to a negative number.
    for (const char* bad : {"1.0", "2147483648", "12a", "", "+"}) EXPECT_FALSE(XMLOp::parseInt(bad)) << bad;
}

TEST(XMLOp, WritesFileFieldsInRecordOrderAndReadsThemBack) {
    const std::string text = XMLOp::ToText(sample());
    // Element order follows the record; fields kept out of the file and Name never appear.
    size_t last = 0;
    for (const auto& f : CONSTATNS::fields()) {
        const size_t at = text.find(std::string("<") + f.name + ">");
        if (!f.inFile) {
            EXPECT_EQ(at, std::string::npos) << f.name;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << f.name;
        // Each opening tag must start later in the text than the one before. The XML declaration
        // fills the start of the text, so the first field also lies beyond the initial 0.
        EXPECT_GT(at, last) << f.name;
        last = at;
    }
    EXPECT_LT(last, text.find("<upgrades>"));
    EXPECT_LT(text.find("<upgrades>"), text.find("<characters>"));
    EXPECT_NE(text.find("<TIMESTEP>0.011</TIMESTEP>"), std::string::npos);
    EXPECT_NE(text.find("<FUEL_BASE>250</FUEL_BASE>"), std::string::npos);
    EXPECT_NE(text.find("<COIN_BEIZER_ENABLED>false</COIN_BEIZER_ENABLED>"), std::string::npos);
    EXPECT_NE(text.find("<TYPE>VIDEOS</TYPE>"), std::string::npos);
    EXPECT_EQ(text.find("Name"), std::string::npos);
    // ITEM_ID is followed directly by STARTING_COST, which shows that the dropped Name leaves no
    // empty element behind. The spaces are compared too, so a change of indentation fails here.
    EXPECT_NE(text.find("<UPGRADES>\n      <ITEM_ID>0</ITEM_ID>\n      <STARTING_COST>10</STARTING_COST>\n"
                        "      <PRICE_MULTIPLIER>1.5</PRICE_MULTIPLIER>\n      "
                        "<PRICE_POWER_FACTOR>1.1</PRICE_POWER_FACTOR>"),
              std::string::npos)
        << text;

    auto back = XMLOp::DeserializeText(text, "mem");
    ASSERT_TRUE(back) << back.error.message();
    CONSTATNS expected = sample();
    expected.local_coin_factor = 1;  // not in the file: the constructor default
    // The comparison covers the whole record, so the names the file does not hold must be emptied
    // in the expected copy as well.
    for (auto& u : *expected.upgrades) u.Name.clear();
    EXPECT_EQ(*back.value, expected);
}

TEST(XMLOp, ReadingStartsFromDefaultsMatchesByNameAndSkipsUnknowns) {
    // Out of order, a missing BONUS_SCALE, fields kept out of the file, Name and newer elements.
    const std::string bom = "\xEF\xBB\xBF";
    const std::string doc =
        bom +
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<CONSTATNS xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
        "<MIN_LEVEL_FOR_AD>9</MIN_LEVEL_FOR_AD><FUEL_BASE> 5 </FUEL_BASE>"
        "<local_coin_factor>99</local_coin_factor><SOMETHING_NEW><x>1</x></SOMETHING_NEW>"
        "<upgrades><UPGRADES><Name>speed</Name><ITEM_ID>3</ITEM_ID></UPGRADES><junk/></upgrades>"
        "<!-- a comment --><COIN_BEIZER_ENABLED>false</COIN_BEIZER_ENABLED>"
        "</CONSTATNS>";
    auto r = XMLOp::DeserializeText(doc, "mem");
    ASSERT_TRUE(r) << r.error.message();
    const CONSTATNS& c = *r.value;
    EXPECT_EQ(c.MIN_LEVEL_FOR_AD, 9);
    EXPECT_EQ(c.FUEL_BASE, 5);
    EXPECT_EQ(c.BONUS_SCALE, 1.4f);
    EXPECT_EQ(c.local_coin_factor, 1);
    EXPECT_FALSE(c.COIN_BEIZER_ENABLED);
    ASSERT_TRUE(c.upgrades);
    ASSERT_EQ(c.upgrades->size(), 1u);
    EXPECT_EQ((*c.upgrades)[0].ITEM_ID, 3);
    // The document does give this entry a name, "speed"; the reader passes over it and still takes
    // the ITEM_ID that follows.
    EXPECT_TRUE((*c.upgrades)[0].Name.empty());
    EXPECT_FALSE(c.characters);  // a missing list stays empty

    // An empty list element is not the same as a missing one: here the optional holds a list with
    // no entries, whereas above it holds nothing.
    auto empty = XMLOp::DeserializeText(wrap("<characters/>"), "mem");
    ASSERT_TRUE(empty);
    ASSERT_TRUE(empty.value->characters);
    EXPECT_TRUE(empty.value->characters->empty());
}

// The element column is the path the error must report, without the root and with list entries
// counted from 1. In "bad int in list" the first UPGRADES is empty and accepted, so the fault is
// in UPGRADES[2]. Documents that cannot be parsed, or have two roots, report no element.
TEST(XMLOp, BadDocumentsAreErrorsNamingFileElementTextAndWhatIsExpected) {
    struct Case {
        const char* name;
        std::string doc;
        const char* element;
        const char* text;
    } cases[] = {
        {"bad float", wrap("<FUEL_BASE>abc</FUEL_BASE>"), "FUEL_BASE", "abc"},
        {"bad enum", wrap("<characters><CHARACTERS><TYPE>MAYBE</TYPE></CHARACTERS></characters>"),
         "characters/CHARACTERS[1]/TYPE", "MAYBE"},
        {"bad int in list",
         wrap("<upgrades><UPGRADES/><UPGRADES><ITEM_ID>1.5</ITEM_ID></UPGRADES></upgrades>"),
         "upgrades/UPGRADES[2]/ITEM_ID", "1.5"},
        {"bad bool", wrap("<COIN_BEIZER_ENABLED>yes</COIN_BEIZER_ENABLED>"), "COIN_BEIZER_ENABLED", "yes"},
        {"empty value", wrap("<HIT_FEEDBACK></HIT_FEEDBACK>"), "HIT_FEEDBACK", ""},
        {"element in value", wrap("<HIT_FEEDBACK><b>1</b></HIT_FEEDBACK>"), "HIT_FEEDBACK", ""},
        {"other root", "<Settings><FUEL_BASE>1</FUEL_BASE></Settings>", "Settings", ""},
        {"malformed", "<CONSTATNS><FUEL_BASE>1</CONSTATNS>", "", ""},
        {"empty", "", "", ""},
        {"two roots", "<CONSTATNS/><CONSTATNS/>", "", ""},
        // Values outside the bounds of the record's table.
        {"int below its bounds", wrap("<MIN_CUBE_MAGNETISM>-2147483648</MIN_CUBE_MAGNETISM>"),
         "MIN_CUBE_MAGNETISM", "-2147483648"},
        {"infinite float", wrap("<FUEL_BASE>INF</FUEL_BASE>"), "FUEL_BASE", "INF"},
        {"NaN", wrap("<TIMESCALE>NaN</TIMESCALE>"), "TIMESCALE", "NaN"},
        {"negative price",
         wrap("<upgrades><UPGRADES><STARTING_COST>-1</STARTING_COST></UPGRADES></upgrades>"),
         "upgrades/UPGRADES[1]/STARTING_COST", "-1"},
        {"entry count too large",
         wrap("<characters><CHARACTERS><VIDEO_R>2000000000</VIDEO_R></CHARACTERS></characters>"),
         "characters/CHARACTERS[1]/VIDEO_R", "2000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = XMLOp::DeserializeText(c.doc, "the.xml");
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error.file, "the.xml");
        EXPECT_EQ(r.error.key, c.element);
        // The error keeps the offending text in quotes, so abc becomes "abc" with the quotes
        // included. Cases without a text expect an entirely empty value, not a pair of quotes.
        EXPECT_EQ(r.error.value, *c.text ? std::string("\"") + c.text + "\"" : "");
        EXPECT_FALSE(r.error.what.empty());
        EXPECT_NE(r.error.message().find("the.xml"), std::string::npos);
    }
    // The bounds in the message belong to the field, so changing the limits of FUEL_BASE or
    // MIN_CUBE_MAGNETISM also changes these expected texts.
    auto r = XMLOp::DeserializeText(wrap("<FUEL_BASE>abc</FUEL_BASE>"), "the.xml");
    EXPECT_EQ(r.error.message(), "the.xml: FUEL_BASE = \"abc\": expected a number from 0 to 1000000000");
    r = XMLOp::DeserializeText(wrap("<MIN_CUBE_MAGNETISM>-2147483648</MIN_CUBE_MAGNETISM>"), "the.xml");
    EXPECT_EQ(r.error.message(),
              "the.xml: MIN_CUBE_MAGNETISM = \"-2147483648\": expected a whole number from 0 to 1000000000");
}

TEST(XMLOp, SerializeReplacesTheFileWholeAndDeserializeReadsIt) {
    te::testing::TempDir dir;
    const std::string path = (dir / "s.xml").string();
    // Serialize returns an optional error, so a false result means the file was written.
    ASSERT_FALSE(XMLOp::Serialize(sample(), path));
    auto r = XMLOp::Deserialize<CONSTATNS>(path);
    ASSERT_TRUE(r) << r.error.message();
    EXPECT_EQ(r.value->FUEL_BASE, 250);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A folder that does not exist: the error names the file and nothing is left behind.
    auto err = XMLOp::Serialize(sample(), (dir / "missing" / "s.xml").string());
    ASSERT_TRUE(err);
    EXPECT_NE(err->message().find("missing"), std::string::npos);

    auto missing = XMLOp::Deserialize<CONSTATNS>((dir / "none.xml").string());
    EXPECT_FALSE(missing);
    // Neither failed call may have touched the first file, which must still match the writer's
    // text byte for byte.
    EXPECT_EQ(readAll(path), XMLOp::ToText(sample()));
}
