/*
 * Answers questions about the device, letting a pinned locale or reachability win over the
 * device's own answer. The pins, the list of opened links and the record-only flag are
 * process-wide and guarded by one mutex. Language queries cut a locale text down to its code and
 * look that up in a table. Reachability also passes through OutsideRecorder, so that a replay can
 * repeat the recorded answers.
 */
#include "engine/platform/AppInfo.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/OutsideRecorder.h"

namespace te {

namespace {
std::mutex g_mutex;
std::optional<std::string> g_locale;
std::optional<bool> g_reachable;
std::vector<std::string> g_opened;
bool g_recordOnly = false;

std::string lower(std::string_view s) {
    std::string out(s);
    // Takes unsigned char because std::tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The pinned locale, else the device's.
std::string preferredLocale() {
    std::lock_guard lock(g_mutex);
    // The device is asked while g_mutex is held, and the mutex is not recursive, so
    // devicePreferredLocale() must not call back into AppInfo.
    return g_locale ? *g_locale : devicePreferredLocale();
}

// The language code of a locale text; empty for the C locale.
std::string codeOf(std::string_view locale) {
    // Cuts at the first separator: "de_AT" gives "de", "C.UTF-8" gives "c" and so an empty code.
    // Without a separator find_first_of() returns npos and the whole text is the code.
    std::string code = lower(locale.substr(0, locale.find_first_of("_-.@")));
    if (code == "c" || code == "posix") return {};
    return code;
}
}  // namespace

std::string AppInfo::platform() {
    return devicePlatform();
}

std::string AppInfo::languageCode() {
    return codeOf(preferredLocale());
}

std::string AppInfo::languageFromLocale(std::string_view locale) {
    const std::string l = lower(locale);
    const std::string code = l.substr(0, l.find_first_of("_-.@"));
    static const std::pair<const char*, const char*> kNames[] = {
        {"en", "English"}, {"ru", "Russian"},    {"ko", "Korean"},  {"ja", "Japanese"},   {"es", "Spanish"},
        {"de", "German"},  {"fr", "French"},     {"it", "Italian"}, {"pt", "Portuguese"}, {"tr", "Turkish"},
        {"nl", "Dutch"},   {"pl", "Polish"},     {"ar", "Arabic"},  {"uk", "Ukrainian"},  {"sv", "Swedish"},
        {"hi", "Hindi"},   {"id", "Indonesian"}, {"th", "Thai"},    {"vi", "Vietnamese"},
    };
    // Chinese is settled before the table because its name depends on what follows the code:
    // "zh_TW.UTF-8" leaves "_tw.utf-8", which contains "tw", so it is Traditional; plain "zh"
    // leaves nothing and is Simplified.
    if (code == "zh") {
        // Traditional script: Taiwan, Hong Kong, Macau, or an explicit Hant script tag.
        const std::string rest = l.substr(code.size());
        const bool traditional = rest.find("hant") != std::string::npos ||
                                 rest.find("tw") != std::string::npos ||
                                 rest.find("hk") != std::string::npos || rest.find("mo") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (auto& [c, name] : kNames)
        if (code == c) return name;
    return "Unknown";
}

std::string AppInfo::language() {
    // One read of the locale for both answers.
    const std::string locale = preferredLocale();
    return codeOf(locale).empty() ? "Unknown" : languageFromLocale(locale);
}

void AppInfo::pinLocale(std::optional<std::string> locale) {
    std::lock_guard lock(g_mutex);
    g_locale = std::move(locale);
}

bool AppInfo::isReachable() {
    // Reachability changes what the game does (sign-in, scores, the rating window): recorded runs
    // keep each answer, and replays take it from the recording.
    if (OutsideRecorder::replaying()) {
        if (auto r = OutsideRecorder::replay("reachable"); r && r->is_boolean()) return r->get<bool>();
    }
    std::optional<bool> pinned;
    {
        std::lock_guard lock(g_mutex);
        pinned = g_reachable;
    }
    // The pin was copied out so that the device is queried without the lock. The answer is
    // recorded below whether it came from the pin or the device.
    const bool up = pinned ? *pinned : deviceReachable();
    if (OutsideRecorder::recording()) OutsideRecorder::record("reachable", up);
    return up;
}

void AppInfo::pinReachable(std::optional<bool> reachable) {
    std::lock_guard lock(g_mutex);
    g_reachable = reachable;
}

void AppInfo::openURL(std::string_view url) {
    bool record;
    {
        // The link is stored and the flag read under one lock; logging and the device call follow
        // after its release, so a slow handler doesn't block other AppInfo calls.
        std::lock_guard lock(g_mutex);
        g_opened.emplace_back(url);
        record = g_recordOnly;
    }
    Log::info("open link: {}", url);
    if (record) return;
    deviceOpenURL(std::string(url));
}

std::vector<std::string> AppInfo::openedURLs() {
    std::lock_guard lock(g_mutex);
    return g_opened;
}

void AppInfo::clearOpenedURLs() {
    std::lock_guard lock(g_mutex);
    g_opened.clear();
}

void AppInfo::setRecordOnly(bool on) {
    std::lock_guard lock(g_mutex);
    g_recordOnly = on;
}

}  // namespace te
