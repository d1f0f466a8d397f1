#pragma once
// The small screen behaviours laid over the screen layer: the rating window, the loading screen,
// the back key on the windows' close buttons, the glow of the main buttons, and the texts the
// game sets at run time.
namespace te {
class Scene;
}

namespace tessera {

struct UiScene;
struct UiSceneData;

/// Call right after buildUiScene with the same (device-language) data, before the labels are
/// localised.
void buildScreenExtras(te::Scene& scene, const UiSceneData& data, const UiScene& screens);

}  // namespace tessera
