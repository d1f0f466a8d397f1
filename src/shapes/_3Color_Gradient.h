#pragma once
// A two-part background strip, 10 units high, with a three-colour vertical gradient.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace te {
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace te

namespace tessera {

class _3Color_Gradient : public te::Component {
public:
    te::Color TopColor = te::Color::white();
    te::Color MiddleColor = te::Color::white();
    te::Color BottomColor = te::Color::white();
    /// Height share of the lower part, out of 10.
    float Middle = 5;
    /// Renderers of the upper and lower quads (scene). The colour order puts vertices 1 and 3 of each
    /// quad at its top edge: the engine's quad stands them there when turned -90 degrees about z.
    te::MeshRenderer* mf_1 = nullptr;
    te::MeshRenderer* mf_2 = nullptr;
    bool isApply = false;

    void Awake() override;
    /// Sizes the two parts and writes their colours.
    void DoApply();

private:
    te::Transform* part1 = nullptr;
    te::Transform* part2 = nullptr;
    std::shared_ptr<te::Mesh> msh_1, msh_2;
};

}  // namespace tessera
