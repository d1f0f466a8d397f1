#pragma once
// The recording file: one record per line, "<length> <crc32> <json>\n", where length counts the
// bytes of the JSON text and crc32 (8 hex digits) is its checksum. The first record is the header
// ({"t":"header", "version": ...}); every later one is a frame, and a run that quits ends with an
// "end" record. A record is written whole and flushed, so a killed run leaves whole frames behind.
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/recording/RecordedFrame.h"

namespace tessera {

/// The format version this build writes and the newest it reads.
inline constexpr int kRecordingFormatVersion = 1;
/// The largest recording a replay reads: hours of play, far below what would strain the machine.
inline constexpr size_t kMaxRecordingBytes = size_t{256} << 20;

/// CRC-32 (the zlib polynomial) of bytes.
uint32_t crc32(std::string_view bytes);

/// Writes records as the run goes.
class RecordingWriter {
public:
    /// Creates (or replaces) the file; nullopt with the reason in `error` when it cannot.
    static std::optional<RecordingWriter> create(const std::string& path, std::string& error);
    RecordingWriter(RecordingWriter&& o) noexcept;
    RecordingWriter& operator=(RecordingWriter&&) = delete;
    ~RecordingWriter();
    /// Appends one record and flushes it to the system; false once a write failed.
    bool write(const nlohmann::json& record);
    /// Bytes written so far.
    uint64_t size() const { return m_size; }
    const std::string& path() const { return m_path; }
    /// Why the first failed write failed ("the disk is full (...)"); empty while all went well.
    const std::string& failure() const { return m_failure; }

private:
    RecordingWriter(std::FILE* f, std::string path) : m_file(f), m_path(std::move(path)) {}
    std::FILE* m_file = nullptr;
    std::string m_path;
    uint64_t m_size = 0;
    bool m_failed = false;
    std::string m_failure;
};

/// A whole recording, read and checked before anything is replayed.
struct Recording {
    /// Why reading stopped early.
    enum class Problem { None, Unreadable, Truncated, Corrupted, NewerVersion };

    nlohmann::json header;
    std::vector<RecordedFrame> frames;   ///< whole frames, in order
    std::optional<RecordedFrame> end;    ///< the closing record, when the run quit
    std::optional<RecordedFrame> setup;  ///< outcomes of the scene's creation, before frame 1
    Problem problem = Problem::None;
    std::string message;      ///< names the file, the frame and the byte offset
    uint64_t stopOffset = 0;  ///< where reading stopped (Truncated, Corrupted)

    /// Reads a file. Truncated keeps the whole frames before the cut; every other problem leaves
    /// nothing to replay.
    static Recording load(const std::string& path);
    /// Reads the bytes of a recording (`name` is used in messages).
    static Recording parse(std::string_view bytes, const std::string& name);
};

}  // namespace tessera
