#pragma once
// The screen texts in the device language: assets/data/localization.json gives every text of
// ui.json its translations. Texts that labels show as they are get a LocalizeString on their label;
// texts the game composes or sets at run time (the level prefix, on and off, the tutorial's
// instructions, the video alert) are chosen here, before the screens are built.
#include <string>

namespace te {
class Scene;
}

namespace tessera {

struct UiSceneData;

/// Before the screens are built: the composed and switched texts in the device language.
bool localizeTexts(const std::string& assetsDir, UiSceneData& ui, std::string& error);
/// After: a LocalizeString with its translations on every label showing one of the texts.
bool localizeLabels(te::Scene& scene, const std::string& assetsDir, const UiSceneData& english, std::string& error);

}  // namespace tessera
