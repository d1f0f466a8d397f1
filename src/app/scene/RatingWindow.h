#pragma once
// The rating window: five stars, a submit button and "not now" (also the back key's button), on a
// canvas of its own above the screens.
#include <vector>

#include "engine/core/Ref.h"
#include "ui/UiSceneData.h"

namespace te {
class Scene;
class GameObject;
class Button;
}  // namespace te

namespace tessera {

class Custom_Android_Rating;
class Velo_Events;

struct RatingWindow {
    te::Ref<Custom_Android_Rating> rating;
    te::Ref<Velo_Events> window;
    std::vector<te::Ref<te::Button>> stars;
    te::Ref<te::Button> submit, notNow;
};

/// Builds the window and its component; `mainMenuRateBtn` (may be null) is the menu's rate button
/// that the rating rules show and hide.
RatingWindow buildRatingWindow(te::Scene& scene, const UiSceneData& data, te::GameObject* mainMenuRateBtn);

}  // namespace tessera
