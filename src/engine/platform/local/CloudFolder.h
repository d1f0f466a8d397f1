#pragma once
// A cloud key-value store kept in a folder that several installations share (a synced folder, a
// network mount): one file of keys and values, rewritten atomically (temporary file, then rename)
// under an advisory lock, so two processes writing at once lose neither's key and a kill at any
// moment leaves the old or the new file, never a torn one.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/CloudStore.h"

namespace te {

class CloudFolder : public CloudStore {
public:
    /// File name of the store inside the folder.
    static constexpr const char* kFileName = "cloud.kv";
    /// The largest store file read: far above any collection's keys; a bigger one is not read (logged).
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

    /// The store in `dir` (created on the first write).
    explicit CloudFolder(std::string dir);

    const std::string& dir() const { return m_dir; }
    /// The value under key; empty when missing or when the file cannot be read (logged).
    std::optional<std::string> read(std::string_view key) const override;
    /// Every key and value (empty when the file is missing or unreadable).
    std::map<std::string, std::string> readAll() const;
    /// Stores key = value; false (logged) when the folder cannot be written. Never waits: while
    /// another process holds the folder's lock the value is kept, read back by this object, and
    /// written by the next write that gets the lock. Writing the value a key already holds leaves
    /// the file alone.
    bool write(std::string_view key, std::string_view value) override;
    /// True while writes wait for another process's lock.
    bool hasPending() const override { return !m_pending.empty(); }
    /// Writes what waits for the lock; `patience` is how long to keep trying a busy lock (zero:
    /// one try, as a frame may). False while the lock stays busy (the values keep waiting) or when
    /// the folder cannot be written (logged; they are dropped).
    bool flush(std::chrono::milliseconds patience = {}) override;

    /// The file's text form: one "key<TAB>value" line per key, sorted; tab, newline, carriage
    /// return and % are %-escaped.
    static std::string encode(const std::map<std::string, std::string>& entries);
    /// Reads that form; a line without a tab is skipped.
    static std::map<std::string, std::string> decode(std::string_view text);

private:
    std::string path() const;
    std::map<std::string, std::string> readFile() const;
    // One try (or `patience` of tries) at writing m_pending; `key` names them in the log.
    bool writePending(std::string_view key, std::chrono::milliseconds patience);
    std::string m_dir;
    std::map<std::string, std::string> m_pending;  // written here, not yet in the file
    bool m_toldBusy = false;
};

}  // namespace te
