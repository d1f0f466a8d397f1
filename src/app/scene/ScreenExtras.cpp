/*
 * Completes a screen layer that already stands: it fills in texts, adds the rating and loading
 * screens, and attaches back-key and glow behaviour to buttons reached through the UiScene
 * handles. Handles are tested before they are dereferenced, so an empty one just skips its step.
 * The rating window has to be built before the support address and the submit glow are set,
 * because both use what it returns.
 */
#include "app/scene/ScreenExtras.h"

#include "app/scene/BackButtons.h"
#include "app/scene/ButtonGlow.h"
#include "app/scene/LoadingScreen.h"
#include "app/scene/RatingWindow.h"
#include "app/scene/UiScene.h"
#include "engine/ui/Button.h"
#include "level/Tutorial_Manager.h"
#include "services/Custom_Advertisment.h"
#include "ui/Custom_Android_Rating.h"
#include "ui/UI_Links.h"

namespace tessera {

void buildScreenExtras(te::Scene& scene, const UiSceneData& data, const UiScene& screens) {
    if (Tutorial_Manager* t = screens.tutorial.get()) {
        t->speedUpText = data.texts.speedUp;
        t->spinText = data.texts.spin;
    }
    // Static members, so they can be set without an instance.
    Custom_Advertisment::videoNotAvailableText = data.texts.videoNotAvailable;
    Custom_Advertisment::okText = data.texts.ok;

    RatingWindow rating = buildRatingWindow(scene, data, screens.rateButton.get());
    // Low ratings go to the same support address as the settings' mail button.
    if (const UI_Links* links = screens.links.get(); links && rating.rating) rating.rating->supportMail = links->supportMail;
    if (te::Button* b = screens.closeSettingsButton.get()) addBackButton(*b);
    if (te::Button* b = screens.nextButton.get()) addGlow(scene, *b);
    if (te::Button* b = rating.submit.get()) addGlow(scene, *b);
    buildLoadingScreen(scene, data);
}

}  // namespace tessera
