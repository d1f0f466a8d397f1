#pragma once
// Builds the board's part of the scene from its data: holders, cell templates, floor grid, walls,
// the heap holder and the catch-all trigger under the field, and the framing camera.
#include <memory>

namespace te {
class GameObject;
class Scene;
}  // namespace te

namespace tessera {

class Level_Creator;
class LevelCatalog;
struct LevelData;

class LevelRigBuilder {
public:
    /// Creates the board objects and a Level_Creator bound to them (its Awake reads the saved level).
    /// The first build happens at its Start, or at once through CreateLevel.
    static Level_Creator& Build(te::Scene& scene, const LevelData& data,
                                std::shared_ptr<const LevelCatalog> catalog);
    /// A camera tagged "MainCamera" placed as the data says, with the aspect-corrected field of view
    /// and the follower (the followed body is bound later by whoever owns it).
    static te::GameObject& BuildCamera(te::Scene& scene, const LevelData& data);
    /// How far the picture's frame lifts the holes so that a filled one is flush with the solid cells.
    static float HoleFlushLift(const LevelData& data);
};

}  // namespace tessera
