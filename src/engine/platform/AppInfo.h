#pragma once
// What the game asks the device: platform name, language, network reachability, and opening a
// link. In headless runs and tests links are recorded instead of opened, and language and
// reachability can be pinned.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace te {

class AppInfo {
public:
    /// "Linux", "Windows", "macOS", … (the system this build runs on).
    static std::string platform();
    /// ISO 639 code of the preferred language ("de"), from SDL's preferred locales, then LANG;
    /// empty when none is known (the C locale).
    static std::string languageCode();
    /// The preferred language by name: "English", "Russian", "Korean", "Japanese", "Spanish",
    /// "German", "ChineseSimplified", "ChineseTraditional", "French", …, or "Unknown".
    static std::string language();
    /// Maps a locale text ("zh_TW.UTF-8", "pt-BR", "de") to a language name as language() does.
    static std::string languageFromLocale(std::string_view locale);
    /// Pins the locale (tests); nullopt returns to the device's.
    static void pinLocale(std::optional<std::string> locale);

    /// True when the device has a network connection (an interface other than loopback is up).
    static bool isReachable();
    /// Pins reachability (tests, --offline); nullopt returns to the device's.
    static void pinReachable(std::optional<bool> reachable);

    /// Opens a link with the desktop's handler, or only records it when recordOnly is set.
    static void openURL(std::string_view url);
    /// Links asked for so far (recorded in both modes).
    static std::vector<std::string> openedURLs();
    static void clearOpenedURLs();
    /// Headless runs and tests: record links, open nothing.
    static void setRecordOnly(bool on);
};

}  // namespace te
