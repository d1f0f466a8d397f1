#pragma once
// The loading screen shown at launch, on a canvas of its own above everything.
#include "engine/core/Ref.h"
#include "ui/UiSceneData.h"

namespace te {
class Scene;
}

namespace tessera {

class Custom_ScreenLoader;

/// Builds the loading window and its component, which shows it at once (unless its disable mode says
/// otherwise) and hides it when the bar is full. It takes no presses: a touch goes to the game.
Custom_ScreenLoader& buildLoadingScreen(te::Scene& scene, const UiSceneData& data);

}  // namespace tessera
