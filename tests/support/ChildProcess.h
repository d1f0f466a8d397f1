#pragma once
// A program started by a test as a child process: argv without a shell, additions to the environment,
// its output to a pipe, a file or nowhere. Every wait has a deadline; a child that misses one fails
// the test and is killed with its whole process group (the child leads a group of its own, so that
// is the child and what it started, nothing else).
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace te::testing {

class ChildProcess {
public:
    /// Where one of the child's output streams goes.
    struct Sink {
        enum class Kind { Pipe, File, Null, Stdout };
        Kind kind = Kind::Null;
        std::filesystem::path file;
        /// A pipe that line() reads (stdout only).
        static Sink pipe() { return {Kind::Pipe, {}}; }
        static Sink toFile(std::filesystem::path f) { return {Kind::File, std::move(f)}; }
        static Sink null() { return {Kind::Null, {}}; }
        /// Wherever stdout goes (stderr only: `2>&1`).
        static Sink sameAsStdout() { return {Kind::Stdout, {}}; }
    };
    struct Options {
        /// argv[0] is the program: a path, or a name looked up on PATH.
        std::vector<std::string> argv = {};
        /// "NAME=value" entries that replace or join this process's environment.
        std::vector<std::string> env = {};
        Sink out = Sink::pipe();
        Sink err = Sink::null();
    };
    /// Seconds a wait gives the child unless told otherwise: well inside ctest's timeout, so a hung
    /// child fails its test with a message instead of taking the whole program down.
    static constexpr double kDeadline = 300;

    explicit ChildProcess(Options options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// False when the program could not be started; error() says why.
    bool started() const { return m_pid > 0; }
    const std::string& error() const { return m_error; }

    /// The next whole line of stdout; nothing at the end of the output (a cut last line is dropped)
    /// or when no line came within `seconds` (a test failure; the child is killed).
    std::optional<std::string> line(double seconds = kDeadline);
    /// Everything left on stdout up to its end (cut last line included).
    std::string rest(double seconds = kDeadline);
    /// Sends `signal` to the child's process group (nothing once it has been reaped).
    void kill(int signal);
    /// Waits for the end; the raw waitpid status. Past the deadline the test fails and the child is
    /// killed, which is then the status.
    int wait(double seconds = kDeadline);

    /// The exit code in a waitpid status, or -1 when the child did not exit by itself.
    static int exitCode(int status);
    /// Runs to the end; the exit code (-1 when killed, or when it could not start).
    static int run(Options options, double seconds = kDeadline);
    /// Runs to the end and returns stdout; `code` as run() gives it.
    static std::string output(Options options, int& code, double seconds = kDeadline);

private:
    bool fill(double seconds);
    void timedOut(const char* what, double seconds);

    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_reaped = false;
    int m_status = 0;
    bool m_eof = true;  // until there is a pipe to read
    std::string m_buffer;
    std::string m_program;
    std::string m_error;
};

}  // namespace te::testing
