/*
 * Turns argv into one AppOptions and then hands control to the game or to a sub-command's action.
 * The options write straight into that local struct while CLI11 parses, and their checks refuse
 * bad values before anything starts. Sub-commands are registered on the same parser and share the
 * struct and one action slot. A chosen one fills the slot, which runs only after parsing has
 * succeeded and a replay has been found free of conflicting options; an empty slot means the game
 * itself runs.
 */
#include "app/cli/CommandLine.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>

#include "app/cli/Commands.h"
#include "app/run/GameRun.h"
#include "engine/platform/WallClock.h"

namespace tessera {

namespace {

// "WxH" with both sides in pixels and nothing else around them.
bool parseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    // wholeInteger takes no trailing text, so splitting at the first x is enough: "540x960" gives
    // 540 and 960, while "540x960x2" leaves "960x2" for the second side and is refused, as is
    // "540x" with its empty second half.
    const auto a = wholeInteger(s.substr(0, x)), b = wholeInteger(s.substr(x + 1));
    if (!a || !b || s[0] == '+' || s[x + 1] == '+') return false;
    // The limits are compared while the sides are still long long: 4294967836 would turn into 540
    // if it were narrowed to int first.
    if (*a < kMinScreenSide || *b < kMinScreenSide || *a > kMaxScreenSide || *b > kMaxScreenSide)
        return false;
    // Written only once both sides have passed, so a refused text leaves the caller's values as
    // they were.
    w = static_cast<int>(*a);
    h = static_cast<int>(*b);
    return true;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
    AppOptions o;
    CLI::App app{"Tessera: push the cubes into the holes until the picture is complete."};
    // Every sub-command (added below, and so inheriting this) hands the options it does not know to
    // the binary's own: `tessera events --data-dir D` and `tessera --data-dir D events` are the same.
    app.fallthrough();
    app.set_version_flag("--version", std::string("tessera ") + TESSERA_VERSION_STRING);
    app.add_flag("--headless", o.headless, "Run without a window or sound, on a virtual clock");
    app.add_option("--frame-dt", o.frameDt, "Seconds per frame in headless runs")
        ->check(numberFrom(kMinFrameDt, kMaxFrameDt, "seconds"));
    app.add_option("--seconds", o.seconds, "Stop after this many simulated seconds")
        ->check(numberFrom(0, kMaxSeconds, "seconds"));
    app.add_option("--levels", o.levels, "Stop after this many completed levels")
        ->check(integerFrom(0, kMaxLevels));
    app.add_flag("--autoplay", o.autoplay, "Let the bot play, through the same input path as a finger");
    // The text is parsed twice: CLI11 runs the check first, which only words the refusal, and then
    // the callback, which stores the two sides.
    app.add_option(
           "--size",
           [&o](const CLI::results_t& r) { return r.size() == 1 && parseSize(r[0], o.width, o.height); },
           "Window or screen size, WxH (default 540x960)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& s) -> std::string {
                int w, h;
                return parseSize(s, w, h) ? ""
                                          : fmt::format(
                                                "must be WIDTHxHEIGHT in pixels, each from {} to {}, "
                                                "not \"{}\"",
                                                kMinScreenSide, kMaxScreenSide, s);
            },
            ""));
    app.add_option("--screenshot", o.screenshot,
                   "Write what the player sees at the end of the run to this PNG")
        ->check(outputFileCheck());
    app.add_option("--data-dir", o.dataDir, "Persistent data folder (default $XDG_DATA_HOME/tessera)")
        ->check(notEmpty());
    app.add_option("--catalog", o.catalogDir, "Use the PNG pictures of this folder as the level catalogue")
        ->check(notEmpty());
    app.add_option("--assets", o.assetsDir, "Folder of the game's assets (default: found next to the binary)")
        ->check(notEmpty());
    app.add_option("--settings-server", o.settingsServer, "Download the settings file from this server")
        ->check(notEmpty());
    app.add_option("--settings-version", o.settingsVersion, "Settings version this run announces")
        ->check(integerFrom(INT32_MIN, INT32_MAX));
    app.add_option("--remote-config", o.remoteConfig, "Fetch remote tuning values from this address")
        ->check(notEmpty());
    app.add_option("--analytics-url", o.analyticsUrl, "Upload the analytics events to this collector address")
        ->check(notEmpty());
    app.add_option("--language", o.language,
                   "Device language for this run (en, ru, ko, ja, es, de, zh-Hans, zh-Hant)")
        ->check(notEmpty());
    app.add_option("--cloud-dir", o.cloudDir,
                   "Folder shared by installations to exchange collection progress")
        ->check(notEmpty());
    app.add_flag("--verbose", o.verbose, "Debug log lines also to stderr");
    app.add_option("--record", o.record, "Record this run to a file")->check(outputFileCheck());
    app.add_option("--replay", o.replay, "Replay a recording headless")->check(notEmpty());
    app.add_option("--trace", o.trace, "Write one JSON line of game state per frame (\"-\": to stdout)")
        ->check(outputFileCheck(true));
    app.add_option(
           "--wall-clock",
           [&o](const CLI::results_t& r) {
               // A text that does not parse leaves wallClockMs empty, and the false returned below
               // makes CLI11 report a conversion error. The check further down runs before this
               // and gives the clearer message.
               o.wallClockMs = r.size() == 1 ? te::WallClock::parseIso(r[0].c_str()) : std::nullopt;
               return o.wallClockMs.has_value();
           },
           "The device's date and time start here and run on (UTC)")
        ->type_name("YYYY-MM-DDTHH:MM:SSZ")
        ->check(CLI::Validator(
            [](std::string& s) -> std::string {
                return te::WallClock::parseIso(s.c_str())
                           ? ""
                           : fmt::format(
                                 "must be a date and time in UTC as YYYY-MM-DDTHH:MM:SSZ "
                                 "(2030-01-31T08:00:00Z), not \"{}\"",
                                 s);
            },
            ""));

    // Stays empty unless a sub-command's callback fills it during the parse. Callbacks hold
    // references to this and to o, so both must live until the action has returned.
    CommandAction action;
    registerCommands(app, o, action);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version arrive here too, because CLI11 throws for them as well; exit prints
        // the text or the error and returns the matching code, 0 for these two.
        return app.exit(e);
    }
    // A replay plays the recorded touches and records nothing: the second option would be ignored.
    for (const auto& [name, given] :
         {std::pair{"--record", !o.record.empty()}, std::pair{"--autoplay", o.autoplay}})
        if (!o.replay.empty() && given) {
            // With both --record and --autoplay given, the loop ends at --record, so one conflict
            // is named at a time. A sub-command is stopped as well, since its action has not run
            // yet.
            std::fprintf(stderr,
                         "--replay: cannot be combined with %s: a replay plays the recorded touches and "
                         "records nothing; drop one of the two\n",
                         name);
            return static_cast<int>(CLI::ExitCodes::ValidationError);
        }
    if (action) return action();
    return runGame(o);
}

}  // namespace tessera
