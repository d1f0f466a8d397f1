/*
 * Holds the value checks that the binary's options share with the sub-commands, and the one place
 * where the sub-commands are attached to the parser. The numeric checks go through two strict
 * parsers that accept a text only as a whole, and then compare with inclusive limits. Each check
 * returns an empty string to accept or a sentence to refuse, which CLI11 turns into a parse error.
 */
#include "app/cli/Commands.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "app/run/AppOptions.h"
#include "app/run/FrameTracer.h"
#include "engine/core/FileBytes.h"
#include "engine/platform/HttpClient.h"

namespace tessera {

// Each sub-command lives in its own file and is listed here, once.
void registerSettingsCommands(CLI::App&, AppOptions&, CommandAction&);
void registerEventsCommands(CLI::App&, AppOptions&, CommandAction&);
void registerLevelCommands(CLI::App&, AppOptions&, CommandAction&);
void registerCollectionCommands(CLI::App&, AppOptions&, CommandAction&);
void registerScreensCommands(CLI::App&, AppOptions&, CommandAction&);
void registerSignCommands(CLI::App&, AppOptions&, CommandAction&);
void registerIconCommands(CLI::App&, AppOptions&, CommandAction&);

namespace {

// The whole text as a number, or nothing: "540junk", "nan" and "" are not numbers.
std::optional<double> wholeNumber(const std::string& s) {
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars reads "inf" and "nan" as valid doubles, hence the separate test for a finite
    // value; the end test catches text left over after the number.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<long long> wholeInteger(const std::string& s) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A value too large for long long sets ec and so gives nothing instead of a clamped number.
    // Leading spaces and a plus sign are refused by from_chars, while "-5" is read as -5.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Validators answer with what is wrong (CLI11 puts the option's name in front), or nothing.
CLI::Validator numberFrom(double lo, double hi, const char* unit) {
    // The lambda copies lo, hi and the unit pointer but not the unit's characters, so unit must
    // outlive the validator; a string literal does.
    return CLI::Validator(
        [=](std::string& s) -> std::string {
            const auto v = wholeNumber(s);
            if (v && *v >= lo && *v <= hi) return {};
            return fmt::format("must be a number of {} from {} to {}, not \"{}\"", unit, lo, hi, s);
        },
        "");
}

CLI::Validator integerFrom(long long lo, long long hi) {
    return CLI::Validator(
        [=](std::string& s) -> std::string {
            const auto v = wholeInteger(s);
            if (v && *v >= lo && *v <= hi) return {};
            return fmt::format("must be a whole number from {} to {}, not \"{}\"", lo, hi, s);
        },
        "");
}

CLI::Validator notEmpty() {
    return CLI::Validator(
        [](std::string& s) -> std::string { return s.empty() ? "needs a name, not an empty text" : ""; }, "");
}

CLI::Validator httpAddress() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            const bool ok = te::isHttpAddress(s) && s.size() > (s.starts_with("https://") ? 8u : 7u);
            return ok ? "" : "must be an http:// or https:// address, not \"" + s + "\"";
        },
        "URL");
}

void registerCommands(CLI::App& app, AppOptions& options, CommandAction& action) {
#ifdef __EMSCRIPTEN__
    // The page has no command line to name a tool with: leaving them out keeps them out of the
    // download (0.18 MB of the module).
    (void)app, (void)options, (void)action;
#else
    // The order of these calls is the order in which --help lists the sub-commands.
    registerSettingsCommands(app, options, action);
    registerEventsCommands(app, options, action);
    registerLevelCommands(app, options, action);
    registerCollectionCommands(app, options, action);
    registerScreensCommands(app, options, action);
    registerSignCommands(app, options, action);
    registerIconCommands(app, options, action);
#endif
}

CLI::Validator outputFileCheck(bool standardOutput) {
    return CLI::Validator(
        [standardOutput](std::string& path) -> std::string {
            if (path.empty()) return notEmpty()(path);
            // Tested before the path is examined, because "-" stands for a stream here and not for
            // a file of that name.
            if (standardOutput && FrameTracer::isStandardOutput(path)) return {};
            const std::string why = te::outputTargetProblem(path);
            return why.empty() ? why : "cannot write '" + path + "': " + why;
        },
        "");
}

}  // namespace tessera
