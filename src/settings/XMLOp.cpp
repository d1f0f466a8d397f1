/*
 * Converts a CONSTATNS record to XML text and back. The plain fields follow the record's field
 * table in both directions, while the two lists are spelled out by hand. Writing goes from
 * Serialize() through ToText() to the file. Reading goes from Deserialize() through
 * DeserializeText() to a Reader, which fills a fresh record and hands it over only when the whole
 * document has passed. The parse functions answer bad text with an empty optional and leave the
 * wording of the error to the Reader.
 */
#include "settings/XMLOp.h"

#include "engine/core/FileBytes.h"
#include "engine/platform/HttpClient.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/FileBytes.h"

namespace tessera {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRoot = "CONSTATNS";

// The result is a view into the argument, so it must not outlive that text. For "  15\n" the first
// kept index is 2 and the last is 3, which gives a length of 3 - 2 + 1 = 2. Text of white space
// alone gives an empty view.
std::string_view trim(std::string_view s) {
    constexpr std::string_view ws = " \t\r\n";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Reading of one document; the first error stops it.
class Reader {
public:
    // The source is set once here; set() fills in the other parts of the error and leaves the file
    // name alone.
    explicit Reader(std::string source) { m_error.file = std::move(source); }

    te::DataResult<CONSTATNS> read(const pugi::xml_document& doc) {
        te::DataResult<CONSTATNS> out;
        pugi::xml_node root;
        int roots = 0;
        for (pugi::xml_node n : doc.children())
            if (n.type() == pugi::node_element) {
                // Keeps the first top-level element but counts them all, so that a second one is
                // reported below instead of being ignored.
                if (!roots++) root = n;
            }
        if (!root) return fail(out, "", "", "the document has no root element");
        if (roots > 1) return fail(out, "", "", "the document has more than one root element");
        if (std::string_view(root.name()) != kRoot)
            return fail(out, root.name(), "",
                        fmt::format("the root element is {}, not {}", root.name(), kRoot));

        // Starts from the defaults, so a field whose element is missing keeps its default. An
        // element that occurs twice is read twice, and the later value stays.
        CONSTATNS c;
        for (pugi::xml_node n : root.children()) {
            if (n.type() != pugi::node_element) continue;
            const std::string_view name = n.name();
            if (name == "upgrades") {
                if (!readUpgrades(n, c)) return fail(out);
            } else if (name == "characters") {
                if (!readCharacters(n, c)) return fail(out);
            } else if (const CONSTATNS::Field* f = CONSTATNS::findField(name); f && f->inFile) {
                if (!readField(n, name, *f, c)) return fail(out);
            }
            // Anything else (fields kept out of the file, newer fields) is skipped.
        }
        out.value = std::move(c);
        return out;
    }

private:
    // Moves the caller's result out with the error that set() has already recorded; the value is
    // not filled in on this path.
    te::DataResult<CONSTATNS> fail(te::DataResult<CONSTATNS>& out) {
        out.error = m_error;
        return std::move(out);
    }
    te::DataResult<CONSTATNS> fail(te::DataResult<CONSTATNS>& out, std::string element, std::string text,
                                   std::string what) {
        set(std::move(element), std::move(text), std::move(what));
        return fail(out);
    }
    // Always returns false, so a reading method can record the error and report failure in one
    // return statement.
    bool set(std::string element, std::string text, std::string what) {
        m_error.key = std::move(element);
        // Quotes the text as it stood in the document. Empty text leaves the value empty instead
        // of showing a pair of quotes.
        m_error.value = text.empty() ? std::string() : fmt::format("\"{}\"", text);
        m_error.what = std::move(what);
        return false;
    }

    // The element's text; elements inside a value are an error.
    std::optional<std::string> valueOf(pugi::xml_node n, const std::string& path) {
        // Text can come in several pieces, for instance on both sides of a comment or in a CDATA
        // block. The pieces are joined, so 1<!-- x -->5 reads as 15.
        std::string text;
        for (pugi::xml_node c : n.children()) {
            if (c.type() == pugi::node_element) {
                set(path, "", fmt::format("holds the element {}; expected a value", c.name()));
                return std::nullopt;
            }
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
        }
        return text;
    }

    // `within` says whether the parsed value is acceptable (its field's bounds); `kind()` says what
    // is expected, made only for a message.
    template <class V, class Parse, class Within, class Kind>
    bool readValue(pugi::xml_node n, const std::string& path, Kind kind, Parse parse, Within within,
                   V& into) {
        // The steps run from the most specific message to the most general: a nested element, then
        // no value, then text that does not parse or lies out of bounds. The target is written
        // only after all of them have passed.
        auto text = valueOf(n, path);
        if (!text) return false;
        if (trim(*text).empty()) return set(path, *text, fmt::format("has no value; expected {}", kind()));
        auto v = parse(*text);
        // The test for a parsed value has to come first, because within() is given the contents of
        // the optional.
        if (!v || !within(*v)) return set(path, *text, fmt::format("expected {}", kind()));
        into = *v;
        return true;
    }
    template <class V, class Parse>
    bool readValue(pugi::xml_node n, const std::string& path, const char* kind, Parse parse, V& into) {
        // For kinds without bounds, such as booleans and unlock types: the fixed text becomes the
        // description, and every value that parses is accepted.
        return readValue(
            n, path, [kind] { return kind; }, parse, [](const auto&) { return true; }, into);
    }
    // Bounds by element name, from the record's one table.
    static const te::NumberRange& rangeOf(std::string_view name) {
        // Static because the function returns a reference; a local range would be gone by the time
        // the caller used it.
        static const te::NumberRange kAny;
        const te::NumberRange* r = CONSTATNS::rangeOf(name);
        return r ? *r : kAny;
    }
    bool readFloat(pugi::xml_node n, const std::string& path, const te::NumberRange& r, float& into) {
        // The lambdas hold references to the range, which works because readValue() calls them
        // before it returns and does not store them.
        return readValue(
            n, path, [&] { return te::describe(r); }, XMLOp::parseFloat,
            [&](float v) { return r.contains(v); }, into);
    }
    bool readInt(pugi::xml_node n, const std::string& path, const te::NumberRange& bounds, int& into) {
        // The bounds are turned into whole numbers first, so that the check and the message use
        // the same integer limits.
        const te::IntegerRange r = CONSTATNS::integerRange(bounds);
        return readValue(
            n, path, [&] { return te::describe(r); }, XMLOp::parseInt, [&](int v) { return r.contains(v); },
            into);
    }

    bool readField(pugi::xml_node n, std::string_view name, const CONSTATNS::Field& f, CONSTATNS& c) {
        // A top-level field has its bare element name as the path in errors; list entries build a
        // longer one.
        const std::string path(name);
        switch (f.type) {
            case CONSTATNS::FieldType::Float:
                return readFloat(n, path, f.range, c.*(f.f));
            case CONSTATNS::FieldType::Int:
                return readInt(n, path, f.range, c.*(f.i));
            case CONSTATNS::FieldType::Bool:
                return readValue(n, path, "true or false", XMLOp::parseBool, c.*(f.b));
        }
        return true;
    }

    bool readUpgrades(pugi::xml_node list, CONSTATNS& c) {
        // Collected apart from the record and moved in at the end. A list element without entries
        // therefore sets an empty list, while a missing list element leaves the default untouched.
        std::vector<CONSTATNS::UPGRADES> items;
        int index = 0;
        for (pugi::xml_node e : list.children("UPGRADES")) {
            // Counts from 1, so a bad cost in the second entry is reported as
            // upgrades/UPGRADES[2]/STARTING_COST.
            const std::string base = fmt::format("upgrades/UPGRADES[{}]/", ++index);
            CONSTATNS::UPGRADES u;
            for (pugi::xml_node n : e.children()) {
                const std::string_view name = n.name();
                const std::string path = base + std::string(name);
                // Stays true for a name that matches nothing below, so unknown elements and stray
                // text inside an entry are skipped. Name is among the skipped ones and keeps its
                // default.
                bool ok = true;
                if (name == "ITEM_ID")
                    ok = readInt(n, path, rangeOf(name), u.ITEM_ID);
                else if (name == "STARTING_COST")
                    ok = readFloat(n, path, rangeOf(name), u.STARTING_COST);
                else if (name == "PRICE_MULTIPLIER")
                    ok = readFloat(n, path, rangeOf(name), u.PRICE_MULTIPLIER);
                else if (name == "PRICE_POWER_FACTOR")
                    ok = readFloat(n, path, rangeOf(name), u.PRICE_POWER_FACTOR);
                if (!ok) return false;
            }
            items.push_back(std::move(u));
        }
        c.upgrades = std::move(items);
        return true;
    }

    // Follows the same pattern as readUpgrades(): one-based paths, unknown names skipped, and the
    // finished list replacing the old one as a whole.
    bool readCharacters(pugi::xml_node list, CONSTATNS& c) {
        std::vector<CONSTATNS::CHARACTERS> items;
        int index = 0;
        for (pugi::xml_node e : list.children("CHARACTERS")) {
            const std::string base = fmt::format("characters/CHARACTERS[{}]/", ++index);
            CONSTATNS::CHARACTERS ch;
            for (pugi::xml_node n : e.children()) {
                const std::string_view name = n.name();
                const std::string path = base + std::string(name);
                bool ok = true;
                if (name == "ID")
                    ok = readInt(n, path, rangeOf(name), ch.ID);
                else if (name == "VIDEO_R")
                    ok = readInt(n, path, rangeOf(name), ch.VIDEO_R);
                else if (name == "COIN_R")
                    ok = readFloat(n, path, rangeOf(name), ch.COIN_R);
                else if (name == "TYPE")
                    ok = readValue(
                        n, path, "an unlock type (COINS, VIDEOS, SOCIAL, FREE, RETENTION, DELETED)",
                        [](std::string_view t) { return parseUnlockType(trim(t)); }, ch.TYPE);
                if (!ok) return false;
            }
            items.push_back(ch);
        }
        c.characters = std::move(items);
        return true;
    }

    // Holds the one error of this reading; a Reader is made for a single document.
    XmlError m_error;
};

void addValue(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).text().set(text.c_str());
}

}  // namespace

// The spellings of the special values are those parseFloat() accepts. For other values fmt writes
// the shortest text that reads back as the same float, so 0.1f becomes 0.1 and not a longer row of
// digits.
std::string XMLOp::formatFloat(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    return fmt::format("{}", v);
}

std::optional<float> XMLOp::parseFloat(std::string_view text) {
    std::string_view t = trim(text);
    if (t == "INF" || t == "+INF") return HUGE_VALF;
    if (t == "-INF") return -HUGE_VALF;
    if (t == "NaN") return std::nanf("");
    // from_chars takes no leading plus sign, so one is removed here and remembered for the next
    // check.
    const bool plus = !t.empty() && t[0] == '+';
    if (plus) t.remove_prefix(1);
    // from_chars also takes "inf" and "nan"; the file form knows only the spellings above.
    const size_t digit = !t.empty() && t[0] == '-' && !plus ? 1 : 0;
    // The index is 1 after a leading minus and 0 otherwise, so "-.5" passes. Once a plus has been
    // removed, a minus is no longer allowed for, and "+-5" stops here.
    if (t.size() <= digit || !(std::isdigit(static_cast<unsigned char>(t[digit])) || t[digit] == '.'))
        return std::nullopt;
    float v = 0;
    const char* last = t.data() + t.size();
    auto [end, ec] = std::from_chars(t.data(), last, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range && end == last) {
        // Too small for a float reads as the nearest float (0 or a subnormal); too large is an error.
        double d = 0;
        // A double tells the two cases apart. 1e-50 fits a double and narrows to 0, while 1e39
        // fits as well but exceeds the largest float, about 3.4e38, and is refused.
        auto [dend, dec] = std::from_chars(t.data(), last, d, std::chars_format::general);
        if (dec != std::errc{} || dend != last || std::fabs(d) > std::numeric_limits<float>::max())
            return std::nullopt;
        return static_cast<float>(d);
    }
    // The whole text has to be used up, so "1.5x" is refused instead of being read as 1.5.
    if (ec != std::errc{} || end != last) return std::nullopt;
    return v;
}

// "+7" reads as 7, the plus being removed because from_chars does not take it. "12px" leaves text
// over and 3000000000 does not fit an int, so both give an empty optional.
std::optional<int> XMLOp::parseInt(std::string_view text) {
    std::string_view t = trim(text);
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty() || t[0] == '+') return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 10);
    if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// The comparison is case-sensitive: "True" is refused, while "1" and "0" are accepted besides the
// words that ToText() writes.
std::optional<bool> XMLOp::parseBool(std::string_view text) {
    const std::string_view t = trim(text);
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    return std::nullopt;
}

// Writes the elements in table order, with the two lists last. The Reader finds elements by name,
// so the order does not matter for reading back.
std::string XMLOp::ToText(const CONSTATNS& item) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(kRoot);
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    for (const CONSTATNS::Field& f : CONSTATNS::fields()) {
        // The Reader tests the same flag, so a field kept out of the file is neither written nor
        // taken from a file that contains it.
        if (!f.inFile) continue;
        switch (f.type) {
            case CONSTATNS::FieldType::Float:
                addValue(root, f.name, formatFloat(item.*(f.f)));
                break;
            case CONSTATNS::FieldType::Int:
                addValue(root, f.name, std::to_string(item.*(f.i)));
                break;
            case CONSTATNS::FieldType::Bool:
                addValue(root, f.name, item.*(f.b) ? "true" : "false");
                break;
        }
    }
    // A record without a list writes no element at all, and an empty list writes an empty element;
    // the Reader keeps that difference.
    if (item.upgrades) {
        pugi::xml_node list = root.append_child("upgrades");
        for (const auto& u : *item.upgrades) {
            pugi::xml_node e = list.append_child("UPGRADES");
            // The element names have to match those the Reader compares against, because a
            // misspelled one would be skipped there without an error.
            addValue(e, "ITEM_ID", std::to_string(u.ITEM_ID));
            addValue(e, "STARTING_COST", formatFloat(u.STARTING_COST));
            addValue(e, "PRICE_MULTIPLIER", formatFloat(u.PRICE_MULTIPLIER));
            addValue(e, "PRICE_POWER_FACTOR", formatFloat(u.PRICE_POWER_FACTOR));
        }
    }
    if (item.characters) {
        pugi::xml_node list = root.append_child("characters");
        for (const auto& ch : *item.characters) {
            pugi::xml_node e = list.append_child("CHARACTERS");
            addValue(e, "ID", std::to_string(ch.ID));
            addValue(e, "TYPE", toString(ch.TYPE));
            addValue(e, "VIDEO_R", std::to_string(ch.VIDEO_R));
            addValue(e, "COIN_R", formatFloat(ch.COIN_R));
        }
    }
    std::ostringstream os;
    doc.save(os, "  ", pugi::format_indent, pugi::encoding_utf8);
    return os.str();
}

// An empty result means success. The text is complete before the file is touched, and a failed
// write is reported with the path and the reason.
std::optional<XmlError> XMLOp::Serialize(const CONSTATNS& item, const std::string& path) {
    const te::WriteResult written = te::writeFileAtomically(path, ToText(item));
    if (!written) return XmlError{path, "", "", "cannot be written: " + written.reason()};
    return std::nullopt;
}

te::DataResult<CONSTATNS> XMLOp::DeserializeText(std::string_view bytes, std::string_view source) {
    pugi::xml_document doc;
    // The encoding is detected from the bytes themselves, and pugixml hands the text on as UTF-8.
    const pugi::xml_parse_result r =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    // Malformed XML ends here with the parser's message and byte offset. The Reader sees only
    // documents that parsed, and its errors name an element instead.
    if (!r) {
        te::DataResult<CONSTATNS> out;
        out.error = {std::string(source), "", "",
                     fmt::format("is not well-formed XML: {} at byte {}", r.description(), r.offset)};
        return out;
    }
    return Reader(std::string(source)).read(doc);
}

template <>
te::DataResult<CONSTATNS> XMLOp::Deserialize<CONSTATNS>(const std::string& path) {
    // A settings file is held to the cap of its download, wherever it comes from.
    std::string why;
    // A file that cannot be read, or is refused for its size, becomes an error with the path and
    // the reason, in the same form as a parse error.
    const std::optional<std::string> bytes = te::readFileBytes(path, te::kSettingsAnswerCap, &why);
    if (!bytes) {
        te::DataResult<CONSTATNS> out;
        out.error = {path, "", "", why};
        return out;
    }
    return DeserializeText(*bytes, path);
}

}  // namespace tessera
