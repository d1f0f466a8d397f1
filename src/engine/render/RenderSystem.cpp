/*
 * Collects the scene's renderers and particles into instanced batches and hands them, with the
 * cameras and the main light, to a GlRenderer. Components register themselves as unowned pointers
 * and must be removed before they die. prepareFrame refills the batches from those lists, and both
 * onRender and renderToImage run it before drawing. Batches live on between frames while something
 * draws into them, so lookups and instance storage are reused.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderContext.h"
#include "engine/input/InputState.h"

namespace te {

namespace {

// Floats 0 to 15 hold the matrix and 16 to 19 the colour, so the second instance starts at float
// 20; this must agree with kFloatsPerInstance.
void appendInstance(std::vector<float>& out, const Matrix4& m, const Color& c) {
    size_t at = out.size();
    out.resize(at + RenderSystem::kFloatsPerInstance);
    float* p = out.data() + at;
    std::memcpy(p, &m[0][0], 16 * sizeof(float));
    p[16] = c.r;
    p[17] = c.g;
    p[18] = c.b;
    p[19] = c.a;
}

template <class T>
void eraseFrom(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}

}  // namespace

RenderSystem::RenderSystem(Scene& scene) : m_scene(scene) {}

RenderSystem::~RenderSystem() {
    // A renderer may outlive this system; slot -1 marks it unregistered, so a later removeRenderer
    // returns at once.
    for (MeshRenderer* r : m_renderers) r->m_slot = -1;
}

void RenderSystem::addRenderer(MeshRenderer& r) {
    // The slot is both the registered flag and the index in m_renderers, which makes a repeated
    // add harmless.
    if (r.m_slot >= 0) return;
    r.m_slot = static_cast<int>(m_renderers.size());
    m_renderers.push_back(&r);
}

void RenderSystem::removeRenderer(MeshRenderer& r) {
    if (r.m_slot < 0) return;
    // Swap with the last: O(1) for boards that drop thousands of renderers at once.
    size_t i = static_cast<size_t>(r.m_slot);
    // Removing slot 1 of 4 moves the renderer from slot 3 into slot 1, so order is not kept. When
    // r is itself the last one it is assigned to itself, which is why its slot is set to -1 only
    // at the end.
    m_renderers[i] = m_renderers.back();
    m_renderers[i]->m_slot = static_cast<int>(i);
    m_renderers.pop_back();
    r.m_slot = -1;
}

void RenderSystem::addCamera(Camera& c) {
    if (std::find(m_cameras.begin(), m_cameras.end(), &c) == m_cameras.end()) m_cameras.push_back(&c);
}
void RenderSystem::removeCamera(Camera& c) {
    eraseFrom(m_cameras, &c);
}
void RenderSystem::addLight(Light& l) {
    if (std::find(m_lights.begin(), m_lights.end(), &l) == m_lights.end()) m_lights.push_back(&l);
}
void RenderSystem::removeLight(Light& l) {
    eraseFrom(m_lights, &l);
}

// Applies the density limit first, then the render resolution. With a 2560-pixel drawable, a
// logical width of 1280 and a limit of 1, w becomes 1280; a render width of 320 on a screen width
// of 1280 then gives 320 * 2560 / 1280 = 640.
void RenderSystem::sceneSize(int drawableW, int drawableH, int& w, int& h) {
    w = drawableW;
    h = drawableH;
    const int rw = QualitySettings::renderWidth(), rh = QualitySettings::renderHeight();
    const int sw = Screen::width(), sh = Screen::height();
    // The density limit counts drawable pixels per pixel of the window's own size.
    const int lw = RenderContext::logicalWidth(), lh = RenderContext::logicalHeight();
    if (const float d = QualitySettings::maxPixelDensity(); d > 0 && lw > 0 && lh > 0) {
        w = std::clamp(static_cast<int>(static_cast<float>(lw) * d + 0.5f), 1, drawableW);
        h = std::clamp(static_cast<int>(static_cast<float>(lh) * d + 0.5f), 1, drawableH);
    }
    // Without a render resolution the result is the full drawable, or the size the density limit
    // left.
    if (rw <= 0 || rh <= 0 || sw <= 0 || sh <= 0) return;
    // Render pixels are screen pixels; the drawable may hold more of them (a high-density display).
    w = std::clamp(static_cast<int>(static_cast<int64_t>(rw) * drawableW / sw), 1, w);
    // The upper bound is the size so far, so the render resolution can shrink the scene further
    // but not undo the density limit. The product is taken in 64 bits to avoid overflow.
    h = std::clamp(static_cast<int>(static_cast<int64_t>(rh) * drawableH / sh), 1, h);
}

void RenderSystem::addParticles(ParticleSystem& p) {
    if (std::find(m_particles.begin(), m_particles.end(), &p) == m_particles.end()) m_particles.push_back(&p);
}
void RenderSystem::removeParticles(ParticleSystem& p) {
    eraseFrom(m_particles, &p);
}

std::vector<Camera*> RenderSystem::sortedCameras() const {
    std::vector<Camera*> cams;
    for (Camera* c : m_cameras)
        if (c->isActiveAndEnabled()) cams.push_back(c);
    // Stable, so cameras of equal depth keep the order they were registered in.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cams;
}

Camera* RenderSystem::mainCamera() const {
    Camera* best = nullptr;
    // The list comes in depth order, so the first tagged camera is the lowest tagged one, and the
    // first of all is the fallback. Null when no camera is enabled.
    for (Camera* c : sortedCameras()) {
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (!best) best = c;
    }
    return best;
}

RenderSystem::Batch& RenderSystem::batchFor(const std::shared_ptr<Mesh>& mesh,
                                            const std::shared_ptr<Material>& material) {
    bool uniform = mesh->uniformColor().has_value();
    // One-colour meshes are keyed by their geometry, so a red and a blue mesh over the same
    // geometry and material share a batch; other meshes are keyed by themselves.
    const void* key = uniform ? static_cast<const void*>(mesh->geometry().get()) : mesh.get();
    auto matches = [&](const Batch& b) {
        return b.key == key && b.material.get() == material.get() && b.perInstanceColor == uniform;
    };
    // Renderers of one kind tend to sit together: try the last batch before hashing.
    if (m_lastBatch < m_batches.size() && matches(m_batches[m_lastBatch])) return m_batches[m_lastBatch];
    auto& list = m_batchIndex[key];
    for (size_t i : list)
        if (matches(m_batches[i])) {
            m_lastBatch = i;
            return m_batches[i];
        }
    // The size before the append is the new batch's position. Its mesh stays unset until
    // prepareFrame adds the first instance, and the returned reference holds only until another
    // batch is appended.
    list.push_back(m_batches.size());
    m_lastBatch = m_batches.size();
    Batch& b = m_batches.emplace_back();
    b.key = key;
    b.material = material;
    b.perInstanceColor = uniform;
    return b;
}

void RenderSystem::prepareFrame() {
    // Clearing keeps each vector's capacity, so a steady scene refills without allocating.
    for (Batch& b : m_batches) b.instances.clear();
    m_stats.instances = 0;
    for (MeshRenderer* r : m_renderers) {
        const auto& mesh = r->m_mesh;
        if (!mesh || !r->m_material || mesh->vertexCount() == 0) continue;
        Batch& b = batchFor(mesh, r->m_material);
        if (b.instances.empty()) b.mesh = mesh;  // the geometry may have been replaced since last frame
        appendInstance(b.instances, r->transform().localToWorldMatrix(),
                       b.perInstanceColor ? *mesh->uniformColor() : Color::white());
    }
    // Particles face the main camera.
    Camera* cam = mainCamera();
    // Without a camera this is the identity rotation (w comes first).
    Quaternion facing = cam ? cam->transform().rotation() : Quaternion(1, 0, 0, 0);
    Matrix4 face = glm::mat4_cast(facing);
    for (ParticleSystem* ps : m_particles) {
        if (ps->particles().empty() || !ps->mesh() || !ps->material()) continue;
        Batch& b = batchFor(ps->mesh(), ps->material());
        if (b.instances.empty()) b.mesh = ps->mesh();
        const auto& s = ps->settings;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            // For age 0.5 of lifetime 2, t is 0.25: a size going from 2 to 1 is 1.75, and fading
            // leaves 75% of the alpha.
            float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            float size = s.sizeStart + (s.sizeEnd - s.sizeStart) * t;
            // Read from the vertex outwards: scale, spin about the particle's own z axis, turn to
            // the camera, then move into place.
            Matrix4 m = glm::translate(Matrix4(1.0f), p.position) * face;
            m = glm::rotate(m, glm::radians(p.angle), Vector3(0, 0, 1));
            m = glm::scale(m, Vector3(size));
            Color c = p.color;
            if (s.fadeOut) c.a *= 1 - t;
            appendInstance(b.instances, m, c);
        }
    }
    // Drop the batches nobody drew into, so their meshes and materials can go.
    bool anyEmpty = false;
    for (Batch& b : m_batches) {
        m_stats.instances += b.count();
        anyEmpty |= b.instances.empty();
    }
    if (anyEmpty) {
        // Erasing shifts the later batches, so the index is rebuilt from the new positions and
        // m_lastBatch gets a value that fails batchFor's bounds check.
        std::erase_if(m_batches, [](const Batch& b) { return b.instances.empty(); });
        m_batchIndex.clear();
        for (size_t i = 0; i < m_batches.size(); ++i) m_batchIndex[m_batches[i].key].push_back(i);
        m_lastBatch = SIZE_MAX;
    }
    m_stats.renderers = static_cast<int>(m_renderers.size());
    m_stats.batches = static_cast<int>(m_batches.size());
}

void RenderSystem::onRender() {
    // Returns before prepareFrame, so without GL the batches and stats change only when
    // prepareFrame is called directly.
    if (!RenderContext::glAvailable()) return;
    prepareFrame();
    // GL objects belong to the context they were made in, so a renderer from an older one is told
    // to abandon them before it is destroyed.
    if (m_gl && m_gl->contextId() != RenderContext::contextId()) {
        m_gl->abandon();
        m_gl.reset();
    }
    if (!m_gl) m_gl = std::make_unique<GlRenderer>();
    auto cams = sortedCameras();
    m_stats.cameras = static_cast<int>(cams.size());
    const int dw = RenderContext::drawableWidth(), dh = RenderContext::drawableHeight();
    int sw = dw, sh = dh;
    sceneSize(dw, dh, sw, sh);
    m_stats.drawCalls =
        m_gl->draw(m_batches, cams, mainLight(), RenderContext::framebuffer(), dw, dh, sw, sh, mainCamera());
}

Picture RenderSystem::renderToImage(Camera& camera, int width, int height) {
    if (!RenderContext::glAvailable()) return {};
    // Rebuilds the shared batches as for the screen, so particles face the main camera, not
    // `camera`. The camera is used as passed, even if disabled, and the draw call and camera
    // counts in the stats stay those of the last onRender.
    prepareFrame();
    if (m_gl && m_gl->contextId() != RenderContext::contextId()) {
        m_gl->abandon();
        m_gl.reset();
    }
    if (!m_gl) m_gl = std::make_unique<GlRenderer>();
    return m_gl->renderToImage(m_batches, camera, width, height, mainLight(), RenderContext::framebuffer());
}

}  // namespace te
