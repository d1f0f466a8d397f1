/*
 * Chooses a translated text in Awake: fromDevice maps the device's language name to an enum value,
 * which textOf uses as an index into the array from texts(). The shared phrases map is separate
 * and is read through phrase().
 */
#include "ui/LocalizeString.h"

#include "engine/core/StaticRegistry.h"
#include "engine/platform/AppInfo.h"
#include "engine/ui/Text.h"

namespace tessera {

std::map<std::string, std::string, std::less<>> LocalizeString::phrases;

namespace {
te::StaticReset s_reset([] { LocalizeString::phrases.clear(); });
}  // namespace

// With no entry the result refers to the argument itself, so the caller's string must outlive any
// reference it keeps.
const std::string& LocalizeString::phrase(const std::string& english) {
    auto it = phrases.find(english);
    return it == phrases.end() ? english : it->second;
}

std::optional<CURRENT_LANGUAGE> LocalizeString::fromDevice(std::string_view l) {
    if (l == "English") return CURRENT_LANGUAGE::ENGLISH;
    if (l == "Russian") return CURRENT_LANGUAGE::RUSSIA;
    if (l == "Korean") return CURRENT_LANGUAGE::KOREA;
    if (l == "Japanese") return CURRENT_LANGUAGE::JAPAN;
    if (l == "Spanish") return CURRENT_LANGUAGE::SPAIN;
    if (l == "German") return CURRENT_LANGUAGE::GERMANY;
    if (l == "ChineseSimplified" || l == "Chinese") return CURRENT_LANGUAGE::CHINESE_SIMPLIFIED;
    if (l == "ChineseTraditional") return CURRENT_LANGUAGE::CHINESE_TRADITIONAL;
    return std::nullopt;
}

const std::string& LocalizeString::textOf(const std::array<const std::string*, 8>& texts,
                                          CURRENT_LANGUAGE language) {
    // The mask keeps the index within 0 to 7 even for a stray enum value: 9 would pick entry 1.
    return *texts[static_cast<size_t>(language) & 7];
}

std::array<const std::string*, 8> LocalizeString::texts() const {
    return {&English, &Russia, &Korea, &Japan, &Spain, &Germany, &Chinese_Simple, &Chinese_Traditional};
}

// A device language outside the eight, say "French", leaves currentLanguage as set on the
// component; with the default ENGLISH the English text is then written.
void LocalizeString::Awake() {
    if (status != STATUS::ENABLED) return;
    te::Text* label = getComponent<te::Text>();
    if (!label) return;
    textType = 1;
    // The device language, when it is one of ours.
    if (auto l = fromDevice(te::AppInfo::language())) currentLanguage = *l;
    // A blank translation leaves the label as authored.
    const std::string& t = textOf(texts(), currentLanguage);
    if (t.find_first_not_of(" \t\r\n") != std::string::npos) label->setText(t);
}

}  // namespace tessera
