/*
 * Stores a recording as lines of `length checksum JSON` and reads them back, checking each one.
 * The writer appends and flushes one line per record and refuses further records after its first
 * failure. Reading goes from load to parse, which takes records one at a time through readRecord
 * and sorts them into a header, an optional setup, the frames and an optional end, in that order.
 * A file that is cut short keeps its whole frames, while a corrupted one gives none. Both sides
 * share crc32 and the exact line layout, so a change to one must be matched in the other.
 */
#include "app/recording/RecordingFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/FileBytes.h"
#include "engine/data/JsonBounds.h"

namespace tessera {

using nlohmann::json;

// Standard CRC-32 in its reflected form, as in zlib, with one table lookup per byte. Empty input
// gives 0, since the final inversion cancels the start value; the text `123456789` gives cbf43926.
uint32_t crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Each step shifts out the lowest bit and folds in the polynomial if that bit was set.
            // For i = 128 seven shifts leave 1, and the eighth gives 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// ---- writer ----

std::optional<RecordingWriter> RecordingWriter::create(const std::string& path, std::string& error) {
    std::string why;
    std::FILE* f = te::openOutputFile(path, why);
    if (!f) {
        error = "the recording: " + why;
        return std::nullopt;
    }
    return RecordingWriter(f, path);
}

// Taking the file pointer out of the source leaves null there, so the source's destructor does not
// close the file that the new writer now owns.
RecordingWriter::RecordingWriter(RecordingWriter&& o) noexcept
    : m_file(std::exchange(o.m_file, nullptr)),
      m_path(std::move(o.m_path)),
      m_size(o.m_size),
      m_failed(o.m_failed) {}

RecordingWriter::~RecordingWriter() {
    if (m_file) std::fclose(m_file);
}

bool RecordingWriter::write(const json& record) {
    if (!m_file || m_failed) return false;
    // Invalid UTF-8 cannot reach here through our encoders; replace rather than lose the frame.
    const std::string text = record.dump(-1, ' ', false, json::error_handler_t::replace);
    // The length counts the bytes of the JSON without the newline, and the checksum is padded to
    // eight lower-case digits, the only form readRecord accepts.
    const std::string line = fmt::format("{} {:08x} {}\n", text.size(), crc32(text), text);
    if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size() || std::fflush(m_file) != 0) {
        m_failure = te::writeFailureReason(errno, m_path);
        m_failed = true;
        return false;
    }
    m_size += line.size();
    return true;
}

// ---- reader ----

namespace {

struct Cursor {
    std::string_view bytes;
    size_t pos = 0;
};

// End means the bytes stop exactly between two records, Truncated that they run out inside one,
// and Corrupted that the bytes present are wrong.
enum class Read { Ok, End, Truncated, Corrupted };

// One record at c.pos; on Corrupted or Truncated `why` says what was wrong.
Read readRecord(Cursor& c, json& out, std::string& why) {
    const std::string_view b = c.bytes;
    if (c.pos == b.size()) return Read::End;
    size_t p = c.pos;
    uint64_t length = 0;
    size_t digits = 0;
    // At most twelve digits keep the length below 10^12, far from overflowing 64 bits. A
    // thirteenth digit is then found where the space belongs and makes the record corrupted.
    while (p < b.size() && b[p] >= '0' && b[p] <= '9' && digits < 12) {
        length = length * 10 + static_cast<uint64_t>(b[p] - '0');
        ++p, ++digits;
    }
    // The comma operator sets `why` first and returns the value after it; the later checks do the
    // same.
    if (p == b.size()) return why = "the file ends inside a record's length", Read::Truncated;
    if (digits == 0 || b[p] != ' ') return why = "no record length where one must start", Read::Corrupted;
    ++p;
    uint32_t crc = 0;
    for (int i = 0; i < 8; ++i, ++p) {
        if (p == b.size()) return why = "the file ends inside a record's checksum", Read::Truncated;
        const char h = b[p];
        int v = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
        if (v < 0) return why = "the record's checksum is not hexadecimal", Read::Corrupted;
        crc = (crc << 4) | static_cast<uint32_t>(v);
    }
    if (p == b.size()) return why = "the file ends after a record's checksum", Read::Truncated;
    if (b[p] != ' ') return why = "no space after the record's checksum", Read::Corrupted;
    ++p;
    // The extra byte is the newline: a length of 7 needs 8 bytes left, so a record that lacks just
    // its newline is truncated.
    if (b.size() - p < length + 1) {
        // A cut inside the last record looks like this; a damaged length further up would claim
        // more than the file holds too, and a truncated file is what that most likely is.
        return why = fmt::format("the record claims {} bytes but the file ends first", length),
               Read::Truncated;
    }
    const std::string_view text = b.substr(p, length);
    if (b[p + length] != '\n') return why = "the record does not end where its length says", Read::Corrupted;
    if (crc32(text) != crc) return why = "the record's checksum does not match", Read::Corrupted;
    std::string parseError;
    out = te::parseJsonWithin(text, te::kMaxJsonDepth, parseError);
    if (out.is_discarded()) return why = "the record " + parseError, Read::Corrupted;
    // The cursor moves only past a whole, valid record. After a cut it still stands at the start
    // of the broken one, and parse stores that position as stopOffset.
    c.pos = p + length + 1;
    return Read::Ok;
}

}  // namespace

Recording Recording::load(const std::string& path) {
    std::string why;
    const std::optional<std::string> bytes = te::readFileBytes(path, kMaxRecordingBytes, &why);
    if (!bytes) {
        Recording r;
        r.problem = Problem::Unreadable;
        r.message = fmt::format("{}: the recording {}", path, why);
        return r;
    }
    return parse(*bytes, path);
}

Recording Recording::parse(std::string_view bytes, const std::string& name) {
    Recording r;
    Cursor c{bytes};
    std::string why;
    json record;
    // Truncated alone keeps the frames read so far, since each of them passed its own checks; with
    // any other problem the caller gets no frames and no end record.
    auto fail = [&](Problem p, std::string message) {
        r.problem = p;
        r.message = std::move(message);
        r.stopOffset = c.pos;
        if (p != Problem::Truncated) {
            r.frames.clear();
            r.end.reset();
        }
        return r;
    };

    switch (readRecord(c, record, why)) {
        case Read::Ok:
            break;
        case Read::End:
            return fail(Problem::Truncated, fmt::format("{}: the recording is empty (no header)", name));
        case Read::Truncated:
            return fail(Problem::Truncated,
                        fmt::format("{}: the header at byte 0 is cut short: {}", name, why));
        case Read::Corrupted:
            return fail(Problem::Corrupted,
                        fmt::format("{}: the header at byte 0 is corrupted: {}", name, why));
    }
    // is_object comes first because value() throws on other JSON types, and contains() comes
    // before [] because [] would insert a missing key.
    if (!record.is_object() || record.value("t", "") != "header" || !record.contains("version") ||
        !record["version"].is_number_integer())
        return fail(Problem::Corrupted,
                    fmt::format("{}: the first record at byte 0 is not a recording header", name));
    // Compared and told at full width: a huge number must read as itself, not wrap to a small one.
    const json& v = record["version"];
    // The JSON parser stores non-negative integers as unsigned and negative ones as signed, so
    // each is read in its own type.
    const bool newer = v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t{kRecordingFormatVersion}
                                              : v.get<int64_t>() > int64_t{kRecordingFormatVersion};
    const std::string version = v.dump();
    if (newer)
        return fail(
            Problem::NewerVersion,
            fmt::format("{}: recording format version {} is newer than this build reads ({}); replay it "
                        "with the tessera that recorded it or a newer one",
                        name, version, kRecordingFormatVersion));
    if (v.is_number_unsigned() ? v.get<uint64_t>() < 1 : v.get<int64_t>() < 1)
        return fail(Problem::Corrupted,
                    fmt::format("{}: recording format version {} is not valid", name, version));
    // `v` refers into `record` and must not be used after this move.
    r.header = std::move(record);

    for (;;) {
        const uint64_t at = c.pos;
        const int next = r.frames.empty() ? 1 : r.frames.back().frame + 1;
        const Read got = readRecord(c, record, why);
        // Ending between two records is the one successful way out, whether or not an end record
        // was seen.
        if (got == Read::End) return r;
        if (got == Read::Truncated)
            return fail(
                Problem::Truncated,
                fmt::format("{}: truncated at byte {} inside the record of frame {} ({}); the {} whole "
                            "frames before it were replayed",
                            name, at, next, why, r.frames.size()));
        if (got == Read::Corrupted)
            return fail(
                Problem::Corrupted,
                fmt::format("{}: the record of frame {} at byte {} is corrupted: {}", name, next, at, why));
        // Tested after End, so an end record may come last but no record may follow it.
        if (r.end)
            return fail(Problem::Corrupted,
                        fmt::format("{}: a record at byte {} follows the end of the recording", name, at));
        RecordedFrame f;
        if (!RecordedFrame::fromJson(record, f, why))
            return fail(
                Problem::Corrupted,
                fmt::format("{}: the record of frame {} at byte {} is corrupted: {}", name, next, at, why));
        if (f.end) {
            r.end = std::move(f);
            continue;
        }
        if (f.setup) {
            if (!r.frames.empty() || r.setup)
                return fail(
                    Problem::Corrupted,
                    fmt::format("{}: a setup record at byte {} comes after the recording started", name, at));
            r.setup = std::move(f);
            continue;
        }
        // The first frame sets the starting number and each later one must be one higher: after
        // frames 1 and 2, a 4 is refused because 3 is due.
        if (!r.frames.empty() && f.frame != next)
            return fail(Problem::Corrupted,
                        fmt::format("{}: the record at byte {} is frame {} where frame {} must "
                                    "come",
                                    name, at, f.frame, next));
        r.frames.push_back(std::move(f));
    }
}

}  // namespace tessera
