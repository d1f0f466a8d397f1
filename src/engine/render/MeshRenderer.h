#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace te {

class Mesh;
class Material;

/// Draws a mesh with a material at its object's transform while it is enabled and its object active.
/// The shared mesh and material may be used by many renderers; mesh() and material() give this
/// renderer its own copy on first use, as a per-object colour or look needs.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    /// The mesh as given (possibly shared with other renderers).
    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void setSharedMesh(std::shared_ptr<Mesh> m);
    /// This renderer's own mesh: a copy of the shared one, made on the first call.
    const std::shared_ptr<Mesh>& mesh();

    /// The material as given; changing it changes every renderer that shares it.
    const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    /// This renderer's own material: a copy of the shared one, made on the first call.
    const std::shared_ptr<Material>& material();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    std::shared_ptr<Mesh> m_mesh;
    std::shared_ptr<Material> m_material;
    bool m_ownMesh = false;
    bool m_ownMaterial = false;
    int m_slot = -1;  // index in the render system's list while registered
};

}  // namespace te
