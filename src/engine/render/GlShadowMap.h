#pragma once
// The directional light's shadow map: the depth of every opaque batch as the light sees it, over a
// box that holds everything drawn this frame. The lit look compares against it. Only used while a
// GL context is current.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/RenderSystem.h"

namespace te {

class Light;
class Mesh;

class GlShadowMap {
public:
    /// The vertex array and index count of a mesh's geometry (the renderer's mirror).
    using GeometryOf = std::function<std::pair<uint32_t, int>(const std::shared_ptr<Mesh>&)>;

    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    /// Draws the depth pass into a map of `size` texels; returns the draw calls (0: nothing drawn,
    /// and nothing should be shadowed). The instance buffer holds every batch at `offsets`. The map
    /// covers the casters that `viewProj` (the frame's camera; null: every caster) sees, with a
    /// margin: objects kept far away, such as templates and preview models, would spread it thin.
    int render(const std::vector<RenderSystem::Batch>& batches, const std::vector<size_t>& offsets,
               uint32_t instanceVbo, const GeometryOf& geometry, const Light& light, int size,
               const Matrix4* viewProj);
    /// World position → shadow-map coordinates (xy) and depth (z), each 0 … 1.
    const Matrix4& matrix() const { return m_matrix; }
    uint32_t texture() const { return m_depthTex; }
    int size() const { return m_size; }
    /// Forgets the GL objects without deleting them (their context is gone).
    void abandon() {
        m_fbo = m_depthTex = m_program = 0;
        m_buildFailed = false;
        m_incompleteSize = 0;
    }

private:
    bool ensure(int size);
    uint32_t m_fbo = 0, m_depthTex = 0, m_program = 0;
    int m_viewProjLoc = -1;
    bool m_buildFailed = false;
    int m_incompleteSize = 0;  // a map size the context cannot render to (tried once)
    int m_size = 0;
    Matrix4 m_matrix{1.0f};
};

}  // namespace te
