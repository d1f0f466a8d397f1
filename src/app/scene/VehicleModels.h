#pragma once
// The catalogue of vehicle body models of the scooper: our own meshes built from simple parts.
// Every model fits the scooper's box: 2.6 wide, 1.1 high, its pushing face at the front of the
// box and at most 0.55 of body behind the box (the collider is the same for every model, so the
// feel does not change with the look).
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace te {
class Mesh;
}

namespace tessera {

class VehicleMesh;

struct VehicleModel {
    std::string key;  ///< what the collection data names it by
    void (*build)(VehicleMesh&);
};

class VehicleModels {
public:
    /// Every model, in catalogue order.
    static const std::vector<VehicleModel>& all();
    /// The model named `key`, or null.
    static const VehicleModel* find(const std::string& key);
    /// Its mesh, built once and shared.
    static std::shared_ptr<te::Mesh> mesh(const std::string& key);

    /// The box every model fits in, in the model frame (x right, y up, z forward): the collider's
    /// width and front, the ground under it, a little room above it for a beacon or a chimney.
    static constexpr float kHalfWidth = 1.3f, kHalfHeight = 0.55f, kTop = 0.7f, kFront = 0.3f, kBack = -0.85f;
    /// Builds model `m` fitted into that box.
    static void buildFitted(const VehicleModel& m, VehicleMesh& into);
};

}  // namespace tessera
