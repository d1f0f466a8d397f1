/*
 * Turns RecordedFrame records into JSON and back. toJson writes the fields that its kind of record
 * needs and fromJson checks each field it uses before converting it, so a bad record yields false
 * and a reason. Frame times and pointer positions go through floatToJson and floatFromJson, which
 * keep the bits of a float. Input events and lifecycle events are stored by name, through two
 * tables that both directions share.
 */
#include "app/recording/RecordedFrame.h"

#include <bit>
#include <cmath>
#include <cstdio>

namespace tessera {

using nlohmann::json;
using te::InputEvent;

json floatToJson(float f) {
    // Widening a float to double is exact, so narrowing it again in floatFromJson gives the same
    // value.
    if (std::isfinite(f)) return static_cast<double>(f);
    char hex[16];
    // JSON has no NaN or infinity, so the bits are written as text: positive infinity becomes
    // "0x7f800000".
    std::snprintf(hex, sizeof hex, "0x%08x", std::bit_cast<uint32_t>(f));
    return hex;
}

bool floatFromJson(const json& j, float& out) {
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    unsigned bits = 0;
    int used = 0;
    // %n stores how many characters were consumed, so trailing junk is caught: "0x7f80000g" has
    // the right size, but scanning stops after 9 characters and it is refused.
    if (s.size() != 10 || std::sscanf(s.c_str(), "0x%8x%n", &bits, &used) != 1 || used != 10) return false;
    out = std::bit_cast<float>(static_cast<uint32_t>(bits));
    return true;
}

namespace {

// Indexed by the value of InputEvent::Type, so the order must match that enum, and the loop bound
// in inputFromJson must match the length. The names are in saved recordings: renaming one makes
// them unreadable.
constexpr const char* kTypeNames[] = {"down", "move", "up", "keydown", "keyup"};
// In the order of RecordedFrame::Lifecycle: Pause is 0 and gives "pause". fromJson casts the index
// back.
constexpr const char* kLifecycleNames[] = {"pause", "resume", "quit"};

// The shape depends on the type: three elements for a key event, four for a pointer event.
// inputFromJson checks these exact sizes.
json inputToJson(const InputEvent& e) {
    const auto t = static_cast<int>(e.type);
    if (e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp)
        return json::array({kTypeNames[t], static_cast<int>(e.key), e.keyCode});
    return json::array({kTypeNames[t], floatToJson(e.position.x), floatToJson(e.position.y), e.pointer});
}

bool inputFromJson(const json& j, InputEvent& e) {
    if (!j.is_array() || j.empty() || !j[0].is_string()) return false;
    const std::string name = j[0].get<std::string>();
    int t = -1;
    for (int i = 0; i < 5; ++i)
        if (name == kTypeNames[i]) t = i;
    if (t < 0) return false;
    // Clears what the caller's event held, since a key record carries no position or pointer and a
    // pointer record no key.
    e = InputEvent{};
    e.type = static_cast<InputEvent::Type>(t);
    if (e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp) {
        if (j.size() != 3 || !j[1].is_number_integer() || !j[2].is_number_integer()) return false;
        const int key = j[1].get<int>();
        // The range is checked before the cast, so an unknown number is refused instead of
        // becoming a key without a name. Key::Other is the highest value accepted.
        if (key < 0 || key > static_cast<int>(te::Key::Other)) return false;
        e.key = static_cast<te::Key>(key);
        e.keyCode = j[2].get<int>();
        return true;
    }
    if (j.size() != 4 || !j[3].is_number_integer()) return false;
    e.pointer = j[3].get<int>();
    return floatFromJson(j[1], e.position.x) && floatFromJson(j[2], e.position.y);
}

}  // namespace

json RecordedFrame::toJson() const {
    // The inner braces make this an object with the key "t", not an array. If both flags are set,
    // end wins over setup.
    json j{{"t", end ? "end" : setup ? "setup" : "frame"}};
    if (!end && !setup) {
        j["f"] = frame;
        j["dt"] = floatToJson(gameDt);
        j["rdt"] = floatToJson(realDt);
    }
    j["wall"] = wallMs;
    // Empty lists are left out to keep frame records short; fromJson reads a missing key as an
    // empty list.
    if (!before.empty()) {
        json b = json::array();
        for (Lifecycle l : before) b.push_back(kLifecycleNames[static_cast<int>(l)]);
        j["before"] = std::move(b);
    }
    if (!inputs.empty()) {
        json in = json::array();
        for (const InputEvent& e : inputs) in.push_back(inputToJson(e));
        j["in"] = std::move(in);
    }
    if (!outcomes.empty()) {
        json out = json::array();
        for (const auto& [channel, value] : outcomes) out.push_back(json::array({channel, value}));
        j["out"] = std::move(out);
    }
    return j;
}

bool RecordedFrame::fromJson(const json& j, RecordedFrame& out, std::string& why) {
    // Starts from defaults, so nothing of an earlier record remains. After a failure, out may be
    // partly filled and must not be used.
    out = RecordedFrame{};
    if (!j.is_object() || !j.contains("t") || !j["t"].is_string()) {
        why = "the record has no type";
        return false;
    }
    const std::string t = j["t"].get<std::string>();
    if (t != "frame" && t != "end" && t != "setup") {
        why = "unknown record type '" + t + "'";
        return false;
    }
    out.end = t == "end";
    out.setup = t == "setup";
    // The closing record may lack its wall time, which then stays 0. For a setup record the time
    // is not read back at all.
    if (out.end && j.contains("wall") && j["wall"].is_number_integer()) out.wallMs = j["wall"].get<int64_t>();
    if (!out.end && !out.setup) {
        if (!j.contains("f") || !j["f"].is_number_integer() || !j.contains("wall") ||
            !j["wall"].is_number_integer()) {
            why = "the frame number or wall-clock time is missing";
            return false;
        }
        out.frame = j["f"].get<int>();
        out.wallMs = j["wall"].get<int64_t>();
        if (!j.contains("dt") || !floatFromJson(j["dt"], out.gameDt) || !j.contains("rdt") ||
            !floatFromJson(j["rdt"], out.realDt)) {
            why = "a frame time is missing or not a float";
            return false;
        }
    }
    if (j.contains("before")) {
        // The comma expression sets why first and then returns false; the same form is used for
        // the checks below.
        if (!j["before"].is_array()) return why = "'before' is not a list", false;
        for (const json& b : j["before"]) {
            int found = -1;
            // The index found is the Lifecycle value itself, and -1 marks text that is not in the
            // table or an element that is not a string.
            for (int i = 0; i < 3; ++i)
                if (b.is_string() && b.get<std::string>() == kLifecycleNames[i]) found = i;
            if (found < 0) return why = "unknown application event " + b.dump(), false;
            out.before.push_back(static_cast<Lifecycle>(found));
        }
    }
    if (j.contains("in")) {
        if (!j["in"].is_array()) return why = "'in' is not a list", false;
        for (const json& e : j["in"]) {
            InputEvent ev;
            if (!inputFromJson(e, ev)) return why = "unreadable input event " + e.dump(), false;
            out.inputs.push_back(ev);
        }
    }
    if (j.contains("out")) {
        if (!j["out"].is_array()) return why = "'out' is not a list", false;
        for (const json& o : j["out"]) {
            if (!o.is_array() || o.size() != 2 || !o[0].is_string())
                return why = "unreadable outcome " + o.dump(), false;
            // The channel must be a string, but the value may be any JSON, null included, and is
            // kept as it is.
            out.outcomes.emplace_back(o[0].get<std::string>(), o[1]);
        }
    }
    return true;
}

}  // namespace tessera
