#pragma once
#include <functional>
#include <optional>
#include <string>

namespace CLI {
class App;
class Validator;
}  // namespace CLI

namespace tessera {

struct AppOptions;

/// What a sub-command runs once the command line is parsed; returns the exit code.
using CommandAction = std::function<int()>;

/// Adds every sub-command (settings, prefs, level, heap, catalog, events, ...) to the parser.
/// A command that is chosen stores its action in `action`.
void registerCommands(CLI::App& app, AppOptions& options, CommandAction& action);

/// Checks shared by the options of the binary and its sub-commands. Each refusal says what the
/// value must be and repeats it ("must be a whole number from 1 to 1000000, not \"abc\""); CLI11
/// puts the option's name in front and exits 105.
CLI::Validator numberFrom(double lo, double hi, const char* unit);
CLI::Validator integerFrom(long long lo, long long hi);
CLI::Validator notEmpty();
/// An http:// or https:// address with something after the scheme.
CLI::Validator httpAddress();
/// The whole text as a whole number, or nothing: "540junk", "2.5" and "" are not whole numbers.
std::optional<long long> wholeInteger(const std::string& s);

/// The check of every option that names a file the game writes: a path where something other than
/// a regular file is (a folder, a pipe, a device) is refused before anything runs (exit 105).
/// `standardOutput`: "-" and "/dev/stdout" are also taken, as the standard output.
CLI::Validator outputFileCheck(bool standardOutput = false);

}  // namespace tessera
