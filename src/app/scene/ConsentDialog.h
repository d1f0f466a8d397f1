#pragma once
// The consent dialog of the scene: a privacy button in the corner of the screen, and the window it
// opens with the advertising and analytics toggles and the accept and reject buttons.
#include "ui/UiSceneData.h"

namespace te {
class Scene;
}

namespace tessera {

class Custom_GDPR;

/// Builds the dialog with `texts` and binds it to `gdpr`, whose object must still be inactive (its
/// creation reads the toggles).
void buildConsentDialog(te::Scene& scene, Custom_GDPR& gdpr, const UiSceneData::Texts& texts = {});

}  // namespace tessera
