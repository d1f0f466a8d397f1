#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tessera {

/// Accepted ranges of the run's numbers: a frame time that rounds to no frame, or so small that a
/// run never ends, is refused rather than run.
inline constexpr double kMinFrameDt = 0.0001, kMaxFrameDt = 1.0;  ///< seconds per headless frame
inline constexpr double kMaxSeconds = 86400;                      ///< one simulated day
inline constexpr int kMaxLevels = 1000000;
inline constexpr int kMinScreenSide = 64, kMaxScreenSide = 8192;  ///< pixels

/// Options shared by every run of the binary (the game and its sub-commands).
struct AppOptions {
    bool headless = false;
    float frameDt = 0.016f;         ///< seconds per frame in headless runs (virtual clock)
    float seconds = 0;              ///< stop after this many simulated seconds; 0 = no limit
    int levels = 0;                 ///< stop after this many completed levels; 0 = no limit
    bool autoplay = false;          ///< the bot plays through the input path
    int width = 540, height = 960;  ///< window or virtual screen size in pixels
    std::string screenshot;         ///< PNG written after the run
    std::string dataDir;            ///< persistent data folder; empty = the platform default
    std::string catalogDir;         ///< level pictures to use instead of the shipped catalogue
    std::string assetsDir;          ///< where the shipped assets are; empty = found next to the binary
    std::string settingsServer;     ///< settings server base address for this run
    std::string cloudDir;           ///< shared cloud folder for collection progress; empty = none
    std::optional<int> settingsVersion;
    std::string remoteConfig;  ///< remote-configuration address for this run
    std::string analyticsUrl;  ///< analytics collector address for this run (else the scene data's)
    std::string language;      ///< device language for this run ("de"); empty = the device's
    bool verbose = false;      ///< debug log lines also to stderr
    std::string record, replay, trace;
    std::optional<int64_t> wallClockMs;  ///< --wall-clock: the device's date and time start here (Unix ms)
};

}  // namespace tessera
