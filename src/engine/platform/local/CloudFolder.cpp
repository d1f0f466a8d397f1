#include "engine/platform/local/CloudFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

namespace te {

namespace {

namespace fs = std::filesystem;

std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            // The % itself must be escaped, or a value holding the literal text "%09" would come
            // back as a tab. A key of "a", tab, "b%" is stored as "a%09b%25".
            case '%': out += "%25"; break;
            case '\t': out += "%09"; break;
            case '\n': out += "%0A"; break;
            case '\r': out += "%0D"; break;
            default: out += c;
        }
    }
    return out;
}

std::string unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Needs two characters after the %, so a text ending in "%0" keeps it as it stands.
        if (s[i] == '%' && i + 2 < s.size()) {
            const std::string hex(s.substr(i + 1, 2));
            char* end = nullptr;
            const long v = std::strtol(hex.c_str(), &end, 16);
            // Both characters must have been read as the number; "%zz" fails here and is copied
            // literally.
            if (end == hex.c_str() + 2) {
                out += static_cast<char>(v);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// An advisory lock on a file beside the store, held for one read-change-write. Only tried, never
// waited for: the caller is the frame, and another installation may hold the lock for as long as it likes.
class FolderLock {
public:
    // `patience`: how long to keep trying a busy lock (at pause and quit only; a frame never waits).
    explicit FolderLock(const std::string& dir, std::chrono::milliseconds patience = {}) {
        m_fd =
            ::open((fs::path(dir) / "cloud.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_fd < 0) {
            m_errno = errno;
            return;
        }
        const auto until = std::chrono::steady_clock::now() + patience;
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            m_errno = errno;
            if (m_errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_errno = 0;
    }
    ~FolderLock() {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    bool ok() const { return m_fd >= 0; }
    /// Held by another process right now: worth another try later.
    bool busy() const { return m_errno == EWOULDBLOCK; }
    int error() const { return m_errno; }

private:
    int m_fd = -1;
    int m_errno = 0;
};

}  // namespace

CloudFolder::CloudFolder(std::string dir) : m_dir(std::move(dir)) {}

std::string CloudFolder::path() const {
    return (fs::path(m_dir) / kFileName).string();
}

std::string CloudFolder::encode(const std::map<std::string, std::string>& entries) {
    std::string out;
    for (const auto& [k, v] : entries) out += escape(k) + "\t" + escape(v) + "\n";
    return out;
}

std::map<std::string, std::string> CloudFolder::decode(std::string_view text) {
    std::map<std::string, std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline still counts.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // The first tab is the separator, since tabs inside a key are escaped. If a key occurs
        // twice, the later line wins.
        if (const size_t tab = line.find('\t'); tab != std::string_view::npos)
            out[unescape(line.substr(0, tab))] = unescape(line.substr(tab + 1));
        start = end + 1;
    }
    return out;
}

std::map<std::string, std::string> CloudFolder::readAll() const {
    std::map<std::string, std::string> all = readFile();
    for (const auto& [k, v] : m_pending) all[k] = v;  // ours, waiting for the lock
    return all;
}

std::map<std::string, std::string> CloudFolder::readFile() const {
    const std::string p = path();
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (st.type() == fs::file_type::not_found) return {};
    // A device or pipe in the file's place never ends; anything else is read up to the cap.
    if (st.type() != fs::file_type::regular) {
        Log::warning(
            "cloud folder: {} is not a regular file; it is not read (remove it or put the file back)", p);
        return {};
    }
    std::string why;
    const std::optional<std::string> bytes = readFileBytes(p, kMaxFileBytes, &why);
    if (!bytes) {
        Log::warning("cloud folder: {} {}; it is not read", p, why);
        return {};
    }
    return decode(*bytes);
}

std::optional<std::string> CloudFolder::read(std::string_view key) const {
    const auto all = readAll();
    auto it = all.find(std::string(key));
    if (it == all.end()) return std::nullopt;
    return it->second;
}

bool CloudFolder::write(std::string_view key, std::string_view value) {
    m_pending[std::string(key)] = std::string(value);
    return writePending(key, {});
}

bool CloudFolder::flush(std::chrono::milliseconds patience) {
    if (m_pending.empty()) return true;
    return writePending(m_pending.begin()->first, patience);
}

bool CloudFolder::writePending(std::string_view key, std::chrono::milliseconds patience) {
    std::error_code ec;
    fs::create_directories(m_dir, ec);
    FolderLock lock(m_dir, patience);
    if (!lock.ok()) {
        // Busy: kept and written at a later try (flush, or the next write), said once per wait.
        // Any other failure is the folder's own (missing, unwritable) and a retry would not mend it.
        if (!lock.busy()) {
            Log::warning("cloud folder: {} cannot be locked ({}); {} not written", m_dir,
                         std::strerror(lock.error()), key);
            m_pending.clear();
        } else if (!m_toldBusy)
            Log::warning("cloud folder: {} is locked by another process; {} is written at a later try", m_dir,
                         key);
        m_toldBusy = lock.busy();
        return false;
    }
    if (m_toldBusy) Log::info("cloud folder: {} is free again; the waiting keys are written", m_dir);
    m_toldBusy = false;
    auto all = readFile();
    bool changed = false;
    for (auto& [k, v] : m_pending) {
        auto [it, added] = all.try_emplace(k, v);
        changed |= added || it->second != v;
        it->second = v;
    }
    if (!changed) {
        m_pending.clear();
        return true;
    }
    const std::string text = encode(all);
    const std::string tmp = path() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    if (ok) ok = ::fsync(fd) == 0;
    int why = ok ? 0 : errno;  // before close(), which may set its own
    if (fd >= 0) ::close(fd);
    if (ok && std::rename(tmp.c_str(), path().c_str()) != 0) ok = false, why = errno;
    if (!ok) {
        Log::warning("cloud folder: {} could not be written ({}); {} not stored", path(),
                     writeFailureReason(why, path()), key);
        ::unlink(tmp.c_str());
    }
    m_pending.clear();  // written, or failed for a reason a retry would not mend (logged)
    return ok;
}

}  // namespace te
