/*
 * Holds one process-wide mode, a sink and a queue of due outcomes for each channel. While
 * recording, record() passes values straight to the sink and queues nothing; while replaying,
 * feed() fills the queues and replay() empties them in the same order. Both start calls go through
 * stop() first, so a new run begins with no sink and no outcomes left from the one before. The
 * shared state has no lock.
 */
#include "engine/platform/OutsideRecorder.h"

#include <deque>
#include <map>

namespace te {

namespace {

struct State {
    OutsideRecorder::Mode mode = OutsideRecorder::Mode::Off;
    OutsideRecorder::Sink sink;
    // The transparent comparison lets find() take a string_view without building a string for the
    // lookup.
    std::map<std::string, std::deque<nlohmann::json>, std::less<>> due;
};

State& state() {
    static State s;
    return s;
}

bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // i + n is the index of the last continuation byte, so a sequence cut off by the end of
        // the text is refused before anything past it is read.
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are what the JSON writer refuses.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // The bytes C1 81 decode to 0x41, below the 0x80 that a two-byte form must reach, so they
        // are refused.
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string toBase64(std::string_view in) {
    std::string out;
    // Each started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
        for (int k = 18; k >= 0; k -= 6) out += kB64[(v >> k) & 63];
    }
    if (i + 1 == in.size()) {
        const uint32_t v = uint8_t(in[i]) << 16;
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string fromBase64(std::string_view in) {
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : in) {
        const char* p = ch ? std::char_traits<char>::find(kB64, 64, ch) : nullptr;
        if (!p) continue;  // padding
        // Old bits may run off the top of acc, as only the newest ones are read. "TQ==" gives 19
        // and 16, so acc is 1232 with 12 bits; 1232 >> 4 is 77, the letter M, and the 4 bits left
        // over are dropped.
        acc = (acc << 6) | static_cast<uint32_t>(p - kB64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

}  // namespace

OutsideRecorder::Mode OutsideRecorder::mode() {
    return state().mode;
}

void OutsideRecorder::record(std::string_view channel, const nlohmann::json& value) {
    State& s = state();
    if (s.mode == Mode::Recording && s.sink) s.sink(channel, value);
}

std::optional<nlohmann::json> OutsideRecorder::replay(std::string_view channel) {
    State& s = state();
    if (s.mode != Mode::Replaying) return std::nullopt;
    auto it = s.due.find(channel);
    // A queue that has been emptied stays in the map, so finding the channel does not yet mean
    // that something is due.
    if (it == s.due.end() || it->second.empty()) return std::nullopt;
    nlohmann::json v = std::move(it->second.front());
    it->second.pop_front();
    return v;
}

std::optional<nlohmann::json> OutsideRecorder::outcome(
    std::string_view channel, const std::function<std::optional<nlohmann::json>()>& live) {
    // With nothing due this returns nullopt and does not fall back to live().
    if (replaying()) return replay(channel);
    std::optional<nlohmann::json> v = live ? live() : std::nullopt;
    if (v) record(channel, *v);
    return v;
}

size_t OutsideRecorder::pending(std::string_view channel) {
    const State& s = state();
    auto it = s.due.find(channel);
    return it == s.due.end() ? 0 : it->second.size();
}

void OutsideRecorder::startRecording(Sink sink) {
    // Has to come before the two assignments, since stop() resets both the mode and the sink.
    stop();
    state().mode = Mode::Recording;
    state().sink = std::move(sink);
}

void OutsideRecorder::startReplay() {
    stop();
    state().mode = Mode::Replaying;
}

void OutsideRecorder::feed(std::string_view channel, nlohmann::json value) {
    State& s = state();
    if (s.mode != Mode::Replaying) return;
    auto it = s.due.find(channel);
    // The owning key string is built only for the first value of a channel.
    if (it == s.due.end()) it = s.due.emplace(std::string(channel), std::deque<nlohmann::json>{}).first;
    it->second.push_back(std::move(value));
}

void OutsideRecorder::stop() {
    State& s = state();
    s.mode = Mode::Off;
    s.sink = nullptr;
    s.due.clear();
}

nlohmann::json OutsideRecorder::bytesToJson(std::string_view bytes) {
    if (validUtf8(bytes)) return std::string(bytes);
    // The JSON writer throws on strings that are not UTF-8, hence the wrapping object: the single
    // byte FF becomes {"base64": "/w=="}.
    return nlohmann::json{{"base64", toBase64(bytes)}};
}

std::string OutsideRecorder::bytesFromJson(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_object() && value.contains("base64") && value["base64"].is_string())
        return fromBase64(value["base64"].get<std::string>());
    return {};
}

}  // namespace te
