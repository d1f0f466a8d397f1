#pragma once
// Picks a label's text by the device language when it is created: the text of the language the
// device speaks replaces the authored one, unless that text is blank or the language is not one
// of the eight the game is translated into.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace tessera {

enum class CURRENT_LANGUAGE {
    ENGLISH = 0,
    RUSSIA = 1,
    KOREA = 2,
    JAPAN = 3,
    SPAIN = 4,
    GERMANY = 5,
    CHINESE_SIMPLIFIED = 6,
    CHINESE_TRADITIONAL = 7
};

class LocalizeString : public te::Component {
public:
    enum class STATUS { ENABLED = 0, DISABLED = 1 };

    STATUS status = STATUS::ENABLED;
    int textType = 0;  ///< 0 the rich-text label, 1 the plain label (this engine has one kind: 1)
    CURRENT_LANGUAGE currentLanguage = CURRENT_LANGUAGE::ENGLISH;
    std::string Default_String;
    std::string English, Russia, Korea, Japan, Spain, Germany, Chinese_Simple, Chinese_Traditional;

    /// The language a device language name (AppInfo::language()) selects, if it is one of ours.
    static std::optional<CURRENT_LANGUAGE> fromDevice(std::string_view deviceLanguage);
    /// The text of `language` among the eight (in CURRENT_LANGUAGE order).
    static const std::string& textOf(const std::array<const std::string*, 8>& texts,
                                     CURRENT_LANGUAGE language);
    /// The device language's texts of the words the game composes captions from, by their English
    /// ("LEFT", "LEVEL "); set once the scene is built.
    static std::map<std::string, std::string, std::less<>> phrases;
    /// The device language's text for an English word of a caption, or the word itself.
    static const std::string& phrase(const std::string& english);
    /// The eight texts in CURRENT_LANGUAGE order.
    std::array<const std::string*, 8> texts() const;

    void Awake() override;
};

}  // namespace tessera
