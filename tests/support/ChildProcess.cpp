/*
 * Starts a program in a process group of its own and follows its output and its end under
 * deadlines. The constructor sets up the streams and spawns; after that fill() moves output from
 * the pipe into m_buffer, from which line() and rest() take it. wait() also calls fill() while it
 * watches for the exit, so output read then is still there for a later rest(). A missed deadline
 * goes through timedOut(), which fails the test and kills the group; the process is reaped later,
 * by wait() or the destructor.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

extern char** environ;

namespace te::testing {

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock keeps deadlines unaffected by changes to the system time.
Clock::time_point deadlineIn(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Milliseconds left for poll(), never negative.
int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// An addition replaces the inherited entry of the same whole name: with "A=2" added, "A=1" is
// dropped but "AB=1" stays.
std::vector<std::string> environmentWith(const std::vector<std::string>& additions) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& a : additions) replaced = replaced || a.substr(0, a.find('=')) == name;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), additions.begin(), additions.end());
    return env;
}

// The pointers lead into the given strings, which must stay alive and unchanged until the spawn is
// done. The closing null marks the end of the array.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// The actions run in the child in the order they were added. Kind::Stdout copies whatever
// descriptor 1 is at that moment, so stdout has to be added before stderr.
void addSink(posix_spawn_file_actions_t& actions, const ChildProcess::Sink& sink, int fd, int pipeEnd) {
    using Kind = ChildProcess::Sink::Kind;
    switch (sink.kind) {
        case Kind::Pipe:
            posix_spawn_file_actions_adddup2(&actions, pipeEnd, fd);
            break;
        case Kind::File:
            posix_spawn_file_actions_addopen(&actions, fd, sink.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
            break;
        case Kind::Null:
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
            break;
        case Kind::Stdout:
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, fd);
            break;
    }
}

}  // namespace

ChildProcess::ChildProcess(Options options) {
    if (options.argv.empty()) {
        m_error = "no program to start";
        return;
    }
    m_program = options.argv.front();
    int fds[2] = {-1, -1};
    const bool piped = options.out.kind == Sink::Kind::Pipe;
    // Close-on-exec keeps both ends out of other programs; the copy that dup2 makes in the child
    // does not inherit the flag and stays open.
    if (piped && pipe2(fds, O_CLOEXEC) != 0) {
        m_error = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    addSink(actions, options.out, STDOUT_FILENO, fds[1]);
    // There is one pipe and it belongs to stdout, so a pipe asked for on stderr becomes the null
    // device.
    addSink(actions, options.err.kind == Sink::Kind::Pipe ? Sink::null() : options.err, STDERR_FILENO,
            fds[1]);
    // A group of its own, so that a kill reaches what the child started too and nothing else.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid, which is why signals go to
    // -m_pid.
    posix_spawnattr_setpgroup(&attr, 0);
    std::vector<std::string> env = environmentWith(options.env);
    std::vector<char*> argv = pointers(options.argv), envp = pointers(env);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, m_program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end, reading would never reach the end of the output.
    if (piped) close(fds[1]);
    if (rc != 0) {
        // posix_spawnp returns its error number, so the text comes from rc and not from errno.
        m_error = "cannot start " + m_program + ": " + std::strerror(rc);
        if (piped) close(fds[0]);
        return;
    }
    m_pid = pid;
    m_fd = piped ? fds[0] : -1;
    m_eof = !piped;
}

ChildProcess::~ChildProcess() {
    // A reaped pid may already belong to another process, so it must not be signalled.
    if (m_pid > 0 && !m_reaped) {
        ::kill(-m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_fd >= 0) close(m_fd);
}

// Does at most one successful read. True means that data arrived or the output ended, so callers
// must look at m_eof and m_buffer again; false means time ran out or poll failed.
bool ChildProcess::fill(double seconds) {
    const auto deadline = deadlineIn(seconds);
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        const int ready = poll(&p, 1, msLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char chunk[8192];
        const ssize_t n = read(m_fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_eof = true;
        } else {
            m_buffer.append(chunk, static_cast<size_t>(n));
        }
        return true;
    }
}

void ChildProcess::timedOut(const char* what, double seconds) {
    std::ostringstream text;  // not gtest's stream, which prints every digit of 0.05
    text << m_program << " gave no " << what << " within " << seconds << " s: killed";
    ADD_FAILURE() << text.str();
    kill(SIGKILL);
}

std::optional<std::string> ChildProcess::line(double seconds) {
    const auto deadline = deadlineIn(seconds);
    for (;;) {
        // The buffer is searched before m_eof is looked at, so whole lines that came before the
        // end are still handed out. From "ab\ncd" this returns "ab" and keeps "cd".
        if (size_t nl = m_buffer.find('\n'); nl != std::string::npos) {
            std::string l = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            return l;
        }
        if (m_eof) return std::nullopt;
        if (!fill(msLeft(deadline) / 1000.0)) {
            timedOut("line of output", seconds);
            return std::nullopt;
        }
    }
}

std::string ChildProcess::rest(double seconds) {
    const auto deadline = deadlineIn(seconds);
    while (!m_eof) {
        if (!fill(msLeft(deadline) / 1000.0)) {
            timedOut("end of output", seconds);
            break;
        }
    }
    // After a timeout this still returns what had arrived by then.
    return std::exchange(m_buffer, {});
}

void ChildProcess::kill(int signal) {
    if (m_pid > 0 && !m_reaped) ::kill(-m_pid, signal);
}

int ChildProcess::wait(double seconds) {
    if (m_pid <= 0) return m_status;
    if (m_reaped) return m_status;
    const auto deadline = deadlineIn(seconds);
    // The end of the process is an event to poll, like its output: the output is kept meanwhile, so
    // a child that writes more than a pipe holds does not stall on a test that waits first.
    // Debian 12's C library declares pidfd_open but does not define it: the system call itself.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
    bool killed = false;
    while (pidfd >= 0) {
        // poll skips a negative descriptor. Without that, a pipe at its end would report a hang-up
        // each time and keep the loop spinning.
        pollfd p[2] = {{pidfd, POLLIN, 0}, {m_eof ? -1 : m_fd, POLLIN, 0}};
        // Once killed the end is certain and near.
        const int ready = poll(p, 2, killed ? -1 : msLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0 && !killed) {
            timedOut("exit", seconds);
            killed = true;
            continue;
        }
        // Output is taken before the exit is acted on; whatever one read leaves behind stays in
        // the pipe for rest().
        if (p[1].revents) fill(0);
        if (p[0].revents) break;
    }
    if (pidfd >= 0) close(pidfd);
    while (waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
    }
    // From here on kill() and the destructor leave the pid alone, and a second wait() returns the
    // stored status.
    m_reaped = true;
    return m_status;
}

int ChildProcess::exitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ChildProcess::run(Options options, double seconds) {
    ChildProcess c(std::move(options));
    if (!c.started()) {
        ADD_FAILURE() << c.error();
        return -1;
    }
    return exitCode(c.wait(seconds));
}

std::string ChildProcess::output(Options options, int& code, double seconds) {
    options.out = Sink::pipe();
    ChildProcess c(std::move(options));
    code = -1;
    if (!c.started()) {
        ADD_FAILURE() << c.error();
        return {};
    }
    // Reading to the end comes first, then the exit; each has the full time, so together they may
    // take twice `seconds`.
    std::string out = c.rest(seconds);
    code = exitCode(c.wait(seconds));
    return out;
}

}  // namespace te::testing
