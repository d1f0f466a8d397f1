#pragma once
// The screen texts in the device language: assets/data/localization.json gives every text of
// ui.json its translations. Texts that labels show as they are get a LocalizeString on their label;
// texts the game composes or sets at run time (the level prefix, on and off, the tutorial's
// instructions, the video alert) are chosen here, before the screens are built.
#include <map>
#include <string>

namespace te {
class Scene;
}

namespace tessera {

struct UiSceneData;

/// The translations of every text of ui.json, by its key.
struct Translations {
    struct Text {
        std::string Russia, Korea, Japan, Spain, Germany, Chinese_Simple, Chinese_Traditional;
    };
    std::map<std::string, Text> byKey;    ///< every key of ui.json's texts, present or not in the file
    std::map<std::string, Text> phrases;  ///< the other windows' texts and caption words, by their English
};

/// Reads `assetsDir`/data/localization.json; on a bad file returns false with `error` naming it.
bool readTranslations(const std::string& assetsDir, Translations& out, std::string& error);
/// Before the screens are built: the composed and switched texts, and the caption words
/// (LocalizeString::phrase), in the device language.
void localizeTexts(const Translations& tr, UiSceneData& ui);
/// Once every window is built: a LocalizeString with its translations on every label showing one of
/// the texts or phrases.
void localizeLabels(te::Scene& scene, const Translations& tr, const UiSceneData& english);

}  // namespace tessera
