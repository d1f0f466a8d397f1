#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/math/Types.h"
#include "engine/render/Texture.h"

namespace te {

class Scene;
class Mesh;
class Material;
class MeshRenderer;
class Camera;
class ParticleSystem;
class Light;
class GlRenderer;

/// Draws the scene's cameras in the render phase of the frame. Renderers are grouped into batches of
/// one geometry and one material and each batch is one instanced draw, so the draw calls do not grow
/// with the number of objects. Meshes whose vertices all carry one colour share the batch of their
/// geometry (the colour travels per instance). Without an OpenGL context (RenderContext) it draws
/// nothing. It clears and draws the 3D scene only: the UI draws after it into the same target and
/// the caller swaps or captures after Scene::step returns.
class RenderSystem : public SceneSystem {
public:
    /// One instanced draw.
    struct Batch {
        std::shared_ptr<Mesh> mesh;  ///< geometry (and colours, unless perInstanceColor)
        std::shared_ptr<Material> material;
        bool perInstanceColor = true;  ///< vertex colours come from the instance, not the mesh
        const void* key = nullptr;
        std::vector<float> instances;  ///< per instance: a column-major 4x4 model matrix, then RGBA
        int count() const { return static_cast<int>(instances.size() / kFloatsPerInstance); }
    };
    struct Stats {
        int renderers = 0;  ///< registered (enabled, active) renderers
        int instances = 0;  ///< drawn this frame, particles included
        int batches = 0;
        int drawCalls = 0;  ///< GL draw calls of the last drawn frame (0 with the null backend)
        int cameras = 0;
    };
    static constexpr int kFloatsPerInstance = 20;

    explicit RenderSystem(Scene& scene);
    ~RenderSystem() override;

    int order() const override { return 100; }
    void onRender() override;

    /// Builds this frame's batches from the renderers without drawing (onRender does it first).
    void prepareFrame();
    const std::vector<Batch>& batches() const { return m_batches; }
    const Stats& stats() const { return m_stats; }

    /// The enabled camera with the lowest depth, preferring one tagged "MainCamera".
    Camera* mainCamera() const;
    /// Renders one camera into a new w x h RGBA picture (alpha kept, rows from the top) without
    /// touching the screen. Empty without a GL context.
    Picture renderToImage(Camera& camera, int width, int height);

    // Registration, done by the components as they are enabled and disabled.
    void addRenderer(MeshRenderer& r);
    void removeRenderer(MeshRenderer& r);
    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addParticles(ParticleSystem& p);
    void removeParticles(ParticleSystem& p);
    void addLight(Light& l);
    void removeLight(Light& l);
    /// The light the frame is lit and shadowed by: the first enabled one, or null.
    Light* mainLight() const { return m_lights.empty() ? nullptr : m_lights.front(); }
    /// The size the 3D scene is rendered at in drawable pixels (QualitySettings' render resolution).
    static void sceneSize(int drawableW, int drawableH, int& w, int& h);

private:
    Batch& batchFor(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material);
    std::vector<Camera*> sortedCameras() const;

    Scene& m_scene;
    std::vector<MeshRenderer*> m_renderers;
    std::vector<Camera*> m_cameras;
    std::vector<ParticleSystem*> m_particles;
    std::vector<Light*> m_lights;
    std::vector<Batch> m_batches;
    std::unordered_map<const void*, std::vector<size_t>> m_batchIndex;  // key -> batches with that key
    size_t m_lastBatch = SIZE_MAX;
    Stats m_stats;
    std::unique_ptr<GlRenderer> m_gl;
};

}  // namespace te
