#pragma once
// Whole files in and out: every data loader, the recordings and the snapshots read so, and every
// file the game replaces is written so, a failed write leaving the old file as it was.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace te {

/// The largest file readFileBytes takes unless its caller says otherwise: far above any data file
/// of the game, far below what would strain the machine (a device such as /dev/zero never ends).
inline constexpr size_t kDefaultFileCap = size_t{16} << 20;

/// The bytes of the file at `path`, or nothing when it cannot be opened, cannot be read to the end
/// or holds more than `maxBytes` (read no further than that); `error` then says which.
std::optional<std::string> readFileBytes(const std::filesystem::path& path, size_t maxBytes = kDefaultFileCap,
                                         std::string* error = nullptr);

/// Why a write to `file` failed with the system's error `err`, for a person: a full disk (ENOSPC,
/// EDQUOT) reads "the disk is full (no space left in FOLDER)" naming the file's folder, so that
/// nobody goes looking for a permission problem; any other error is the system's own text.
std::string writeFailureReason(int err, const std::filesystem::path& file);

/// True when the file system holding `folder` has no room left for a write (under 64 KiB or no
/// free inode): a write that failed for a vaguer reason (SQLite falling back to reading a store it
/// could not give its -shm) failed for want of space.
bool diskNearlyFull(const std::filesystem::path& folder);

/// Why the game must not write to `path`, or empty when it may: nothing is there yet, or a regular
/// file (links followed). Every writer of the game asks first, so that none replaces a device, a
/// pipe or a folder that a user named ("it is a named pipe (FIFO), not a regular file; ...").
std::string outputTargetProblem(const std::filesystem::path& path);

/// Whether a symbolic link standing at the path itself is written through or refused.
enum class FinalLink { Follow, Refuse };

/// Opens `path` for writing from its start (as fopen "wb"), refusing what outputTargetProblem
/// refuses and, with FinalLink::Refuse, a link at `path` whatever it points at (REASON is then "Too
/// many levels of symbolic links"); nullptr with `error` = "cannot write 'PATH': REASON". The caller
/// closes the file.
std::FILE* openOutputFile(const std::filesystem::path& path, std::string& error,
                          FinalLink finalLink = FinalLink::Follow);

/// Whether a replaced file's new name is also made durable (the folder flushed after the rename).
/// Skip it for files whose loss in a power cut costs nothing (pictures, throwaway folders).
enum class FolderSync { Sync, Skip };

/// The outcome of writeFileAtomically: true on success, else error() names the path and the
/// operating system's reason.
class [[nodiscard]] WriteResult {
public:
    WriteResult() = default;
    WriteResult(std::string path, std::string reason)
        : m_path(std::move(path)), m_reason(std::move(reason)) {}
    explicit operator bool() const { return m_reason.empty(); }
    /// Why the write failed ("No such file or directory"), without the path; empty on success.
    const std::string& reason() const { return m_reason; }
    /// "cannot write 'PATH': REASON"; empty on success.
    std::string error() const { return *this ? std::string() : "cannot write '" + m_path + "': " + m_reason; }

private:
    std::string m_path;
    std::string m_reason;
};

/// Replaces the file at `path` with `bytes`: written to a temporary file in the same folder,
/// flushed to disk, then renamed into place. On failure the old file is untouched and the temporary
/// is gone. The folder must exist; a `path` that outputTargetProblem refuses is left alone.
WriteResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                FolderSync folderSync = FolderSync::Sync);

}  // namespace te
