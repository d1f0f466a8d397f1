/*
 * Holds a renderer's mesh and material, shared until mesh() or material() is called, and registers
 * it with the scene's render system while enabled. An own flag for each records whether the
 * pointer is already a private copy.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

namespace te {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : m_mesh(std::move(mesh)), m_material(std::move(material)) {}

MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::setSharedMesh(std::shared_ptr<Mesh> m) {
    m_mesh = std::move(m);
    // Clears the flag so that the next mesh() call clones again instead of handing out a mesh
    // others may use.
    m_ownMesh = false;
}

const std::shared_ptr<Mesh>& MeshRenderer::mesh() {
    if (!m_ownMesh) {
        // With no mesh set, the caller gets a new empty one, not null.
        m_mesh = m_mesh ? m_mesh->clone() : std::make_shared<Mesh>();
        m_ownMesh = true;
    }
    return m_mesh;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    m_material = std::move(m);
    m_ownMaterial = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!m_ownMaterial) {
        // From here on sharedMaterial() returns this copy too, and changes to the former shared
        // material no longer show on this renderer.
        m_material = m_material ? m_material->clone() : Material::create();
        m_ownMaterial = true;
    }
    return m_material;
}

void MeshRenderer::OnEnable() {
    scene().system<RenderSystem>().addRenderer(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* rs = scene().findSystem<RenderSystem>()) rs->removeRenderer(*this);
}

}  // namespace te
