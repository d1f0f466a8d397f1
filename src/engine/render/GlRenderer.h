#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/GlEdgeSmoothing.h"
#include "engine/render/GlFrameTarget.h"
#include "engine/render/GlShadowMap.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace te {

class Camera;
class Light;

/// The OpenGL 3.3 core side of the render system (shaders that are also valid GLSL ES 3.00). It
/// owns every GL object it makes, keyed by the engine objects they mirror, and re-uploads on a
/// version change. Only constructed while a context is current.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// False when the shaders failed to build (logged); nothing is drawn then.
    bool ok() const { return m_ok; }
    /// The context the objects belong to.
    uint64_t contextId() const { return m_contextId; }
    /// Forgets every GL object without deleting it (its context is gone).
    void abandon();

    /// Clears and draws each camera into framebuffer `fbo` of w x h, the 3D scene rendered at
    /// sceneW x sceneH (and scaled up) with the anti-aliasing of QualitySettings and the shadows of
    /// `light` (may be null), its shadow map fitted to what `focus` sees (null: everything); returns
    /// the draw calls made.
    int draw(const std::vector<RenderSystem::Batch>& batches, const std::vector<Camera*>& cameras,
             const Light* light, uint32_t fbo, int w, int h, int sceneW, int sceneH,
             const Camera* focus = nullptr);
    /// Draws one camera into a temporary target and reads it back (alpha kept, rows from the top),
    /// lit by `light` (may be null) as a frame is, without shadows.
    Picture renderToImage(const std::vector<RenderSystem::Batch>& batches, Camera& camera, int w, int h,
                          const Light* light, uint32_t restoreFbo);

private:
    struct GeoGl {
        std::weak_ptr<const Mesh::Geometry> owner;
        uint32_t vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        Vector3 lo{0.0f}, hi{0.0f};  // the mesh's bounds
    };
    struct ColorGl {
        std::weak_ptr<Mesh> owner;
        uint32_t vbo = 0;
        uint64_t version = 0;
    };
    struct TexGl {
        std::weak_ptr<Texture> owner;
        uint32_t id = 0;
        uint64_t version = 0;
        uint64_t quality = 0;  // the QualitySettings version its filtering was set under
    };

    int drawCamera(const std::vector<RenderSystem::Batch>& batches, Camera& cam, int w, int h);
    // The camera's gradient background over the whole target (a full-screen triangle).
    void drawGradient(const Camera& cam);
    int drawBatch(const RenderSystem::Batch& b, size_t instanceOffset, bool outlinePass);
    void uploadInstances(const std::vector<RenderSystem::Batch>& batches);
    GeoGl& geometry(const std::shared_ptr<Mesh>& mesh);
    uint32_t colors(const std::shared_ptr<Mesh>& mesh);
    uint32_t texture(const std::shared_ptr<Texture>& tex);
    void collectGarbage();
    void setAnisotropy(int textureLevel);  // of the bound texture
    int shadowPass(const std::vector<RenderSystem::Batch>& batches, const Light* light, const Matrix4* view);
    /// The w × h pixels the cameras draw geometry into (x0, y0, x1, y1, bottom-up); all of them
    /// when some lies behind a camera.
    std::array<int, 4> drawnArea(const std::vector<RenderSystem::Batch>& batches,
                                 const std::vector<Camera*>& cameras, int w, int h);

    struct Program;
    /// The program for a combination of look flags, built on first use; null when it fails.
    Program* program(int flags);

    bool m_ok = false;
    bool m_abandoned = false;
    uint64_t m_contextId = 0;
    std::vector<std::unique_ptr<Program>> m_programs;  // by flags
    uint32_t m_bgProgram = 0, m_emptyVao = 0, m_instanceVbo = 0;
    int m_bgTop = -1, m_bgBottom = -1;
    uint64_t m_cameraStamp = 0;
    Matrix4 m_view{1.0f}, m_viewProj{1.0f};
    bool m_fog = false;
    Color m_fogColor;
    Vector2 m_fogRange{0, 1};
    size_t m_instanceCapacity = 0;
    std::vector<size_t> m_offsets;
    std::unordered_map<const Mesh::Geometry*, GeoGl> m_geos;
    std::unordered_map<const Mesh*, ColorGl> m_colors;
    std::unordered_map<const Texture*, TexGl> m_textures;
    int m_frames = 0;
    GlFrameTarget m_target;
    GlEdgeSmoothing m_smoothing;
    GlShadowMap m_shadow;
    Vector3 m_lightDir{0, 1, 0};
    bool m_shadowOn = false, m_shadowSoft = false;
    float m_shadowStrength = 0;
};

}  // namespace te
