#pragma once
// Per-corner vertex colours of a 24-vertex cube, so one shared material can show any colour per hole.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace te {
class Mesh;
class MeshRenderer;
}  // namespace te

namespace tessera {

class GradientVerts : public te::Component {
public:
    /// The four corner colours of one face.
    struct Corners {
        te::Color uppearLeft = te::Color::white();
        te::Color uppearRight = te::Color::white();
        te::Color downLeft = te::Color::white();
        te::Color downRight = te::Color::white();
    };
    struct Top : Corners {};
    struct Bottom : Corners {};
    struct Left : Corners {};
    struct Right : Corners {};
    struct Front : Corners {};
    struct Back : Corners {};

    Top top;
    Bottom bottom;
    Left left;
    Right right;
    Front front;
    Back back;
    bool isApply = false;
    bool isCopyColor = false;

    /// Finds the renderer whose mesh it paints.
    void Awake() override;
    /// Paints every corner of every face with top.uppearLeft, then applies.
    void DoCopyColor();
    /// Gives the renderer a copy of its mesh with the 24 corner colours (entries past 23 clear).
    /// Objects painted alike share that copy, so paint through DoApply, never through mesh().
    void DoApply();
    /// The colour each of the 24 cube vertices gets, in mesh order.
    std::vector<te::Color> cornerColors() const;
    /// The mesh the renderer draws with its colours; null when the object has no renderer with a mesh.
    const std::shared_ptr<te::Mesh>& mesh() const { return msh; }

private:
    te::MeshRenderer* m_renderer = nullptr;  // on the same object: lives exactly as long as this one
    std::shared_ptr<te::Mesh> msh;
};

}  // namespace tessera
