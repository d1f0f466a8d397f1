#pragma once
// The vehicles' body models: 53 meshes built from parts for the bodies under the scooper and again
// for the garage's carousel, a good share of the game's start. None is built while the scene is:
// a body gets its mesh when it is chosen, the carousel its models when the garage opens, and from
// the second frame on the rest are built a couple a frame, so that neither has to wait.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class MeshRenderer;
}

namespace tessera {

class VehicleMeshes : public te::Component {
public:
    /// `renderer` draws the body model `model` (VehicleModels' key) once it has been built.
    void add(te::MeshRenderer& renderer, std::string model);
    /// Gives `renderer` its mesh now, if it still waits for one.
    void fill(const te::MeshRenderer* renderer);
    /// Gives every waiting renderer its mesh now.
    void fillAll();
    /// Renderers still without their mesh.
    size_t pending() const { return m_waiting.size(); }

    /// How many renderers each frame gives their mesh after the first frame.
    int perFrame = 2;

    void Update() override;

private:
    struct Entry {
        te::Ref<te::MeshRenderer> renderer;
        std::string model;
    };
    static void give(const Entry& e);
    std::vector<Entry> m_waiting;
};

}  // namespace tessera
