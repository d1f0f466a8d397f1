#pragma once
#include "app/AppOptions.h"

namespace te {
class Scene;
}

namespace tessera {

/// A stand-in scene until the game's scene builder exists: a board of vertex-coloured cubes on a
/// tiled grid, a heap of loose cubes, a camera with a gradient background, and fireworks. Dragging
/// turns the board. It prints how many presses, drags and back keys it saw when the application quits.
void buildDemoScene(te::Scene& scene, const AppOptions& options);

}  // namespace tessera
