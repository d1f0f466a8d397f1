// The OpenGL side of the render system.
//   shader sources (one source, variants by define) and program building
//   GL mirrors of meshes, vertex colours and textures (with the profile's anisotropy), re-uploaded on
//   a version change
//   the instance buffer, one upload per frame
//   drawBatch: one instanced draw; drawCamera: clear, opaque batches, then blended ones
//   shadowPass: the main light's depth map (GlShadowMap); draw: the scene into the profile's
//   multisampled or scaled target (GlFrameTarget), then to the window
//   renderToImage: one camera into a temporary target, read back
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderContext.h"

namespace te {

namespace {

// One source, compiled per look with defines, so each fragment runs only what its look needs (the
// rasteriser is software: fragment work is the frame's cost). Lighting and fog are per vertex: the
// faces of our meshes are flat, so per-vertex lighting is exact for them.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform float uExtrude;
uniform vec4 uColor;
uniform float uBright;
uniform vec4 uTint;
uniform vec4 uRim;
uniform vec3 uLightDir;
uniform vec4 uTiling;
uniform vec2 uFogRange;
out vec4 vColor;
#if defined(TEX) || defined(GRADIENT)
#define HAS_UV
out vec2 vUv;
#endif
#ifdef FOG
out float vFog;
#endif
#ifdef SHADOW
uniform mat4 uShadowMatrix;
out vec4 vShadow;
#endif
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
#ifdef SHADOW
    vShadow = uShadowMatrix * w;
#endif
#ifdef FLAT
    // The outline shell grows along the direction from the centre, so the split faces of a cube
    // stay joined at its edges.
    vec3 dir = mat3(m) * aPos;
    w.xyz += (dot(dir, dir) > 0.0 ? normalize(dir) : normalize(mat3(m) * aNormal)) * uExtrude;
    vColor = uColor;
#elif defined(GRADIENT)
    vColor = aColor * iColor;
#else
    vColor = aColor * iColor * uColor;
#ifdef LIT
    vColor.rgb *= 0.55 + 0.45 * max(dot(normalize(mat3(m) * aNormal), uLightDir), 0.0);
#endif
#ifdef TINT
    // Muted, not blackened: greyer and towards the tint by the darkening, the shading kept, the
    // silhouette's edges lit.
    float k = clamp(-uBright, 0.0, 1.0);
    float grey = dot(vColor.rgb, vec3(0.299, 0.587, 0.114));
    vColor.rgb = mix(vColor.rgb, uTint.rgb * (0.45 + 0.8 * grey), k) + vec3(max(uBright, 0.0));
    vec3 n = normalize(mat3(uView) * (mat3(m) * aNormal));
    vec3 toEye = normalize(-(uView * w).xyz);
    float edge = 1.0 - abs(dot(n, toEye));
    vColor.rgb += uRim.rgb * (uRim.a * k * edge * edge);
#else
    vColor.rgb += vec3(uBright);
#endif
#endif
    gl_Position = uViewProj * w;
#ifdef GRADIENT
    vUv = aUv;
#elif defined(TEX)
    vUv = aUv * uTiling.xy + uTiling.zw;
#endif
#ifdef FOG
    float d = length((uView * w).xyz);
    vFog = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
#endif
}
)";

const char* kFragment = R"(
precision highp float;
in vec4 vColor;
#if defined(TEX) || defined(GRADIENT)
in vec2 vUv;
#endif
#ifdef FOG
in float vFog;
#endif
uniform vec4 uColor;
uniform vec4 uColorMid;
uniform vec4 uColorTop;
uniform sampler2D uTex;
uniform vec4 uFogColor;
#ifdef SHADOW
in vec4 vShadow;
precision highp sampler2DShadow;  // GLSL ES gives shadow samplers no default precision
uniform sampler2DShadow uShadowMap;
uniform vec3 uShadow;  // strength, texel size, soft (1) or hard (0)
#endif
out vec4 fragColor;
void main() {
#ifdef GRADIENT
    float t = clamp(vUv.y, 0.0, 1.0);
    vec4 c = (t < 0.5 ? mix(uColor, uColorMid, t * 2.0) : mix(uColorMid, uColorTop, t * 2.0 - 1.0)) * vColor;
#else
    vec4 c = vColor;
#endif
#ifdef TEX
    c *= texture(uTex, vUv);
#endif
#ifdef SHADOW
    vec3 sp = vShadow.xyz / vShadow.w;
    float lit = texture(uShadowMap, sp);
    if (uShadow.z > 0.5) {
        float t = uShadow.y;
        lit = (lit + texture(uShadowMap, sp + vec3(t, 0.0, 0.0)) + texture(uShadowMap, sp - vec3(t, 0.0, 0.0)) +
               texture(uShadowMap, sp + vec3(0.0, t, 0.0)) + texture(uShadowMap, sp - vec3(0.0, t, 0.0))) / 5.0;
    }
    if (any(lessThan(sp.xy, vec2(0.0))) || any(greaterThan(sp.xy, vec2(1.0)))) lit = 1.0;
    c.rgb *= 1.0 - uShadow.x * (1.0 - lit);
#endif
#ifdef FOG
    c.rgb = mix(uFogColor.rgb, c.rgb, vFog);
#endif
    fragColor = c;
}
)";

// Needs no vertex buffer: the vertex number gives the corners (-1, -1), (3, -1) and (-1, 3), one
// triangle that covers the whole view. vY runs from 0 at the bottom edge of the view to 1 at the
// top edge.
const char* kBgVertex = R"(
out float vY;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vY = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kBgFragment = R"(
precision highp float;
in float vY;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() { fragColor = mix(uBottom, uTop, clamp(vY, 0.0, 1.0)); }
)";

void setColor(GLint loc, const Color& c) {
    glUniform4f(loc, c.r, c.g, c.b, c.a);
}

// Where the light comes from; a scene without a light is lit from above and a little behind.
Vector3 lightDirection(const Light* light) {
    // The result points towards the light, as the vertex shader takes its dot product with the
    // normal, and has length 1 because the shader does not normalise it.
    return glm::normalize(light ? light->direction : Vector3(0.35f, 1.0f, -0.6f));
}

}  // namespace

// Bits of a program variant; every combination below kProgramVariants is a program.
constexpr int kLit = 1, kGradient = 2, kFlat = 4, kTex = 8, kFog = 16, kShadow = 32, kTint = 64,
              kProgramVariants = 128;

// One compiled variant with its uniform locations. A uniform the variant does not use has location
// -1, which glUniform calls ignore, so drawBatch() can set many of them without asking which
// variant it has.
struct GlRenderer::Program {
    GLuint id = 0;
    GLint viewProj, view, extrude, color, colorMid, colorTop, bright, tint, rim, tex, tiling, lightDir,
        fogColor, fogRange, shadowMatrix, shadowMap, shadow;
    uint64_t cameraStamp = 0;  // the camera whose uniforms it holds
};

// Needs a current GL context, whose id is kept so the destructor can tell whether the objects
// still exist. If either program fails to build, m_ok is false and draw() and renderToImage()
// return at once.
GlRenderer::GlRenderer() : m_contextId(RenderContext::contextId()) {
    m_programs.resize(kProgramVariants);
    m_bgProgram = linkGlProgram(kBgVertex, kBgFragment);
    // Build the plainest variant now, so a broken driver shows at once.
    m_ok = m_bgProgram && program(kLit);
    if (!m_ok) return;
    m_bgTop = glGetUniformLocation(m_bgProgram, "uTop");
    m_bgBottom = glGetUniformLocation(m_bgProgram, "uBottom");
    glGenVertexArrays(1, &m_emptyVao);
    glGenBuffers(1, &m_instanceVbo);
}

// Returns the variant for `flags`, building it on first use: kLit | kFog, which is 17, puts the
// LIT and FOG defines before both shader bodies. A failed build keeps its slot with id 0, so later
// calls return null without compiling again.
GlRenderer::Program* GlRenderer::program(int flags) {
    auto& slot = m_programs[static_cast<size_t>(flags)];
    if (slot) return slot->id ? slot.get() : nullptr;
    slot = std::make_unique<Program>();
    std::string defines;
    if (flags & kLit) defines += "#define LIT\n";
    if (flags & kGradient) defines += "#define GRADIENT\n";
    if (flags & kFlat) defines += "#define FLAT\n";
    if (flags & kTex) defines += "#define TEX\n";
    if (flags & kFog) defines += "#define FOG\n";
    if (flags & kShadow) defines += "#define SHADOW\n";
    if (flags & kTint) defines += "#define TINT\n";
    slot->id = linkGlProgram(kVertex, kFragment, defines);
    if (!slot->id) return nullptr;
    auto u = [&](const char* n) { return glGetUniformLocation(slot->id, n); };
    Program& p = *slot;
    p.viewProj = u("uViewProj");
    p.view = u("uView");
    p.extrude = u("uExtrude");
    p.color = u("uColor");
    p.colorMid = u("uColorMid");
    p.colorTop = u("uColorTop");
    p.bright = u("uBright");
    p.tint = u("uTint");
    p.rim = u("uRim");
    p.tex = u("uTex");
    p.tiling = u("uTiling");
    p.lightDir = u("uLightDir");
    p.fogColor = u("uFogColor");
    p.fogRange = u("uFogRange");
    p.shadowMatrix = u("uShadowMatrix");
    p.shadowMap = u("uShadowMap");
    p.shadow = u("uShadow");
    return slot.get();
}

// Deletes the GL objects only while the context that made them is current. The members' own
// destructors run after this body, so abandon() has to reach them here.
GlRenderer::~GlRenderer() {
    if (m_abandoned || !RenderContext::glAvailable() || RenderContext::contextId() != m_contextId) {
        // Their context is gone: the members must not delete what it took with it.
        m_target.abandon();
        m_shadow.abandon();
        m_smoothing.abandon();
        return;
    }
    for (auto& [k, g] : m_geos) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    for (auto& [k, c] : m_colors) glDeleteBuffers(1, &c.vbo);
    for (auto& [k, t] : m_textures) glDeleteTextures(1, &t.id);
    for (auto& p : m_programs)
        if (p && p->id) glDeleteProgram(p->id);
    if (m_bgProgram) glDeleteProgram(m_bgProgram);
    if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
    if (m_instanceVbo) glDeleteBuffers(1, &m_instanceVbo);
}

void GlRenderer::abandon() {
    m_abandoned = true;
    m_target.abandon();
    m_shadow.abandon();
    m_smoothing.abandon();
}

// Returns the buffers of the mesh's geometry, uploading them on first use. The key is the
// geometry's address, so meshes that share a geometry share one upload; the weak owner tells a
// live entry from one whose address has been reused. The box lo to hi is in the mesh's own space
// and feeds drawnArea().
GlRenderer::GeoGl& GlRenderer::geometry(const std::shared_ptr<Mesh>& mesh) {
    const auto& geo = mesh->geometry();
    auto it = m_geos.find(geo.get());
    if (it != m_geos.end() && !it->second.owner.expired()) return it->second;
    if (it != m_geos.end()) {  // a freed geometry whose address came back
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        m_geos.erase(it);
    }
    GeoGl g;
    g.owner = geo;
    std::vector<float> data;
    data.reserve(geo->vertices.size() * 8);
    if (!geo->vertices.empty()) g.lo = g.hi = geo->vertices[0];
    for (size_t i = 0; i < geo->vertices.size(); ++i) {
        const Vector3 &p = geo->vertices[i], &n = geo->normals[i];
        g.lo = glm::min(g.lo, p);
        g.hi = glm::max(g.hi, p);
        const Vector2& t = geo->uv[i];
        // Eight floats per vertex, 32 bytes: position at byte 0, normal at 12, uv at 24. Normals
        // and uvs are read by the vertex's index, so neither list may be shorter than the
        // vertices.
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glGenBuffers(1, &g.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(geo->triangles.size() * sizeof(uint32_t)),
                 geo->triangles.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(geo->triangles.size());
    // Attributes 4 to 7 are the columns of the instance matrix and 8 is the instance colour; a
    // divisor of 1 advances them once per instance. Their pointers are set in drawBatch(), since
    // the offset differs by batch.
    for (GLuint a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return m_geos[geo.get()] = g;
}

// Returns the vertex colour buffer, uploaded again when the mesh's version has changed. It is
// separate from the geometry's buffer, so a colour change leaves positions and indices alone.
uint32_t GlRenderer::colors(const std::shared_ptr<Mesh>& mesh) {
    ColorGl& c = m_colors[mesh.get()];
    if (c.owner.expired() || c.owner.lock() != mesh) {
        if (!c.vbo) glGenBuffers(1, &c.vbo);
        c.owner = mesh;
        c.version = 0;
    }
    if (c.version != mesh->version()) {
        std::vector<Color> cols = mesh->colors();
        // One colour per vertex, whatever the mesh supplies: with 24 vertices and 4 colours the
        // other 20 become white, so the draw does not read past the end of the buffer.
        cols.resize(static_cast<size_t>(mesh->vertexCount()), Color::white());
        glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cols.size() * sizeof(Color)), cols.data(), GL_DYNAMIC_DRAW);
        c.version = mesh->version();
    }
    return c.vbo;
}

// Brings the GL copy up to date and leaves it bound to the active texture unit. drawBatch() relies
// on that binding and ignores the returned name.
uint32_t GlRenderer::texture(const std::shared_ptr<Texture>& tex) {
    TexGl& t = m_textures[tex.get()];
    if (t.owner.expired() || t.owner.lock() != tex) {
        if (!t.id) glGenTextures(1, &t.id);
        t.owner = tex;
        t.version = 0;
    }
    glBindTexture(GL_TEXTURE_2D, t.id);
    const uint64_t quality = QualitySettings::version();
    // When only the quality settings have changed, the anisotropy is set anew without uploading
    // the image again. Point-filtered textures get none, so they are left out.
    if (t.version == tex->version() && t.quality != quality && tex->filter() != Texture::Filter::Point) {
        setAnisotropy(tex->anisoLevel);
        t.quality = quality;
    }
    if (t.version != tex->version()) {
        const Picture& img = tex->image();
        GLint filter = tex->filter() == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
        // A nearest-filtered texture must not ask for mipmaps, since none are made for it and GL
        // would treat it as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        filter == GL_NEAREST ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Our rows run from the top; GL's t coordinate runs from the bottom.
        std::vector<uint8_t> flipped(img.pixels.size());
        size_t row = static_cast<size_t>(img.width) * 4;
        for (int y = 0; y < img.height; ++y)
            std::copy_n(&img.pixels[static_cast<size_t>(y) * row], row,
                        &flipped[static_cast<size_t>(img.height - 1 - y) * row]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     flipped.data());
        if (filter != GL_NEAREST) {
            glGenerateMipmap(GL_TEXTURE_2D);
            setAnisotropy(tex->anisoLevel);
        }
        t.version = tex->version();
        t.quality = quality;
    }
    return t.id;
}

// Acts on the texture bound to GL_TEXTURE_2D, so the caller binds it first. The level comes from
// the quality settings and is capped by the driver: 16 against a limit of 8 gives 8.
void GlRenderer::setAnisotropy(int textureLevel) {
    // Core in GL 4.6, an extension (same enum) before; drivers without it simply filter without.
    static const bool supported = epoxy_gl_version() >= 46 ||
                                  epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic") ||
                                  epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic");
    if (!supported) return;
    GLfloat maxAniso = 1;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
    const float level = std::min(static_cast<float>(QualitySettings::anisotropyFor(textureLevel)), maxAniso);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, level);
}

// Drops the GL copies whose mesh, geometry or texture no longer exists. The maps hold only weak
// owners, so a copy does not keep its source alive.
void GlRenderer::collectGarbage() {
    for (auto it = m_geos.begin(); it != m_geos.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = m_geos.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_colors.begin(); it != m_colors.end();) {
        if (it->second.owner.expired()) {
            glDeleteBuffers(1, &it->second.vbo);
            it = m_colors.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Puts the instances of all batches end to end in one buffer and records where each starts, in
// bytes: batches of 40 and 60 floats start at 0 and 160, 400 bytes in total. m_offsets is matched
// to the batches by index, so the passes that follow need the same list in the same order.
void GlRenderer::uploadInstances(const std::vector<RenderSystem::Batch>& batches) {
    m_offsets.resize(batches.size());
    size_t total = 0;
    for (size_t i = 0; i < batches.size(); ++i) {
        m_offsets[i] = total;
        total += batches[i].instances.size() * sizeof(float);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    // Orphan the buffer each frame so the driver need not wait for the last frame's draws.
    if (total > m_instanceCapacity) m_instanceCapacity = std::max(total, m_instanceCapacity * 3 / 2);
    // The capacity grows by at least half when a frame does not fit: from 1000 bytes, a need of
    // 1100 gives 1500, which saves growing again for each small increase. The minimum of 64 keeps
    // the store non-empty without instances.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::max<size_t>(m_instanceCapacity, 64)), nullptr,
                 GL_STREAM_DRAW);
    for (size_t i = 0; i < batches.size(); ++i)
        if (!batches[i].instances.empty())
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(m_offsets[i]),
                            GLsizeiptr(batches[i].instances.size() * sizeof(float)),
                            batches[i].instances.data());
}

// Picks a program variant from the look, texture, fog and shadow, gives it its camera and material
// values, and draws all instances of the batch at once. `offset` is in bytes. Returns the number
// of draw calls: 1, or 0 when the variant cannot be built.
int GlRenderer::drawBatch(const RenderSystem::Batch& b, size_t offset, bool outlinePass) {
    const Material& m = *b.material;
    const ShaderInfo& s = m.shaderInfo();
    auto tex = !outlinePass && m.HasProperty("_MainTex") ? m.mainTexture() : nullptr;
    if (tex && tex->image().empty()) tex = nullptr;
    int flags = m_fog ? kFog : 0;
    if (outlinePass)
        flags |= kFlat;
    else if (s.look == ShaderLook::Lit || s.look == ShaderLook::Outline)
        flags |= kLit;
    else if (s.look == ShaderLook::LitTint)
        flags |= kLit | kTint;
    else if (s.look == ShaderLook::Gradient)
        flags |= kGradient;
    if (tex) flags |= kTex;
    if (m_shadowOn && (flags & kLit) && !outlinePass) flags |= kShadow;
    Program* p = program(flags);
    if (!p) return 0;
    glUseProgram(p->id);
    // A GL program keeps its uniform values between uses, so these are sent once per program and
    // camera. Light, fog and shadow values must therefore be settled before a camera's first
    // batch.
    if (p->cameraStamp != m_cameraStamp) {
        p->cameraStamp = m_cameraStamp;
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(m_viewProj));
        glUniformMatrix4fv(p->view, 1, GL_FALSE, glm::value_ptr(m_view));
        glUniform3f(p->lightDir, m_lightDir.x, m_lightDir.y, m_lightDir.z);
        if (flags & kShadow) {
            glUniformMatrix4fv(p->shadowMatrix, 1, GL_FALSE, glm::value_ptr(m_shadow.matrix()));
            // The shadow map is read from unit 1 and the picture from unit 0: two samplers of
            // different types may not share a unit in one draw.
            glUniform1i(p->shadowMap, 1);
            glUniform3f(p->shadow, m_shadowStrength, 1.0f / float(std::max(m_shadow.size(), 1)),
                        m_shadowSoft ? 1.0f : 0.0f);
        }
        setColor(p->fogColor, m_fogColor);
        glUniform2f(p->fogRange, m_fogRange.x, m_fogRange.y);
        glUniform1i(p->tex, 0);
    }

    GeoGl& g = geometry(b.mesh);
    // The attribute switches and pointers set below are stored in this vertex array, which other
    // batches of the same geometry use too. Each draw must therefore set them either way rather
    // than count on what the last one left.
    glBindVertexArray(g.vao);
    // Fetch uvs only for the looks that read them.
    if (flags & (kTex | kGradient))
        glEnableVertexAttribArray(3);
    else
        glDisableVertexAttribArray(3);
    const bool flat = !outlinePass && !s.vertexColors;
    if (b.perInstanceColor || flat) {
        // With its array off, an attribute takes one constant value for all vertices; white leaves
        // the product of colours unchanged. That constant belongs to the context, not to the
        // vertex array.
        glDisableVertexAttribArray(2);
        glVertexAttrib4f(2, 1, 1, 1, 1);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, colors(b.mesh));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const GLsizei stride = RenderSystem::kFloatsPerInstance * sizeof(float);
    // Five vec4 per instance, 16 bytes each: the matrix columns at bytes 0, 16, 32 and 48, the
    // colour at 64.
    for (GLuint k = 0; k < 5; ++k)
        glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + k * 16));

    if (outlinePass) {
        setColor(p->color, m.getColor("_OutlineColor"));
        glUniform1f(p->extrude, m.getFloat("_OutlineWidth"));
    } else {
        setColor(p->color, m.getColor("_Color"));
        if (flags & kGradient) {
            setColor(p->colorMid, m.getColor("_ColorMid"));
            setColor(p->colorTop, m.getColor("_ColorTop"));
        }
        // Without TINT this is added to the colour; with TINT a negative value is the amount of
        // muting instead: -0.5 mixes halfway to the tinted grey.
        glUniform1f(p->bright, m.getFloat("_OverallBrightNess"));
        if (flags & kTint) {
            setColor(p->tint, m.getColor("_TintColor"));
            setColor(p->rim, m.getColor("_RimColor"));
        }
        if (tex) {
            glActiveTexture(GL_TEXTURE0);
            texture(tex);
            Vector2 sc = m.mainTextureScale(), of = m.getTextureOffset("_MainTex");
            // With a scale of 2 and an offset of 0.25, a uv of 0.5 becomes 1.25, which the repeat
            // wrapping reads as 0.25.
            glUniform4f(p->tiling, sc.x, sc.y, of.x, of.y);
        } else {
            glUniform4f(p->tiling, 1, 1, 0, 0);
        }
    }
    if (flags & kShadow) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_shadow.texture());
        glActiveTexture(GL_TEXTURE0);
    }
    // A flat look takes no colour from the instances either (their mesh's uniform colour).
    if (flat) {
        glDisableVertexAttribArray(8);
        glVertexAttrib4f(8, 1, 1, 1, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, b.count());
    // geometry() enables this attribute only when it creates the vertex array; left off, a later
    // batch of the same geometry would lose its instance colours.
    if (flat) glEnableVertexAttribArray(8);
    return 1;
}

// Fills the view with one triangle. The caller must have depth test, culling and blending off; the
// program and the empty vertex array stay bound.
void GlRenderer::drawGradient(const Camera& cam) {
    glUseProgram(m_bgProgram);
    setColor(m_bgTop, cam.gradientTop);
    setColor(m_bgBottom, cam.gradientBottom);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Draws the batches as one camera sees them into the bound framebuffer and returns the number of
// draw calls. uploadInstances() must have run with the same batches, and the light and shadow
// state must be set, which draw() does through shadowPass() and renderToImage() does itself.
int GlRenderer::drawCamera(const std::vector<RenderSystem::Batch>& batches, Camera& cam, int w, int h) {
    glViewport(0, 0, w, h);
    // glClear leaves depth alone while depth writes are off, so they are turned on first.
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case Camera::ClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b,
                         cam.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Gradient:
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glDisable(GL_BLEND);
            drawGradient(cam);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }
    int calls = cam.clearFlags == Camera::ClearFlags::Gradient ? 1 : 0;

    // Camera uniforms go to each program the first time it is used for this camera.
    ++m_cameraStamp;
    m_view = cam.viewMatrix();
    m_viewProj = cam.projectionMatrix(float(w) / float(std::max(h, 1))) * m_view;
    m_fog = cam.fog.enabled;
    m_fogColor = cam.fog.color;
    m_fogRange = {cam.fog.start, cam.fog.end};

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Opaque first, then blended batches over them without writing depth.
    for (size_t i = 0; i < batches.size(); ++i) {
        const auto& b = batches[i];
        // Batches are skipped in place rather than copied into a list per kind, because `i` also
        // picks the offset in m_offsets.
        if (b.material->shaderInfo().transparent() || b.count() == 0) continue;
        if (b.material->shaderInfo().look == ShaderLook::Outline) {
            // With front faces culled, only the far side of the enlarged shell is drawn. The mesh
            // drawn next covers its middle, and the part that stands out stays as the outline.
            glCullFace(GL_FRONT);
            calls += drawBatch(b, m_offsets[i], true);
            glCullFace(GL_BACK);
        }
        calls += drawBatch(b, m_offsets[i], false);
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, and an opaque target stays at 1. With the colour's factors, 0.5 over 1 would leave
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t i = 0; i < batches.size(); ++i) {
        const auto& b = batches[i];
        if (!b.material->shaderInfo().transparent() || b.count() == 0) continue;
        calls += drawBatch(b, m_offsets[i], false);
    }
    // Leave a plain state for whoever draws next (the UI).
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    return calls;
}

// Sets the frame's light and, when it casts shadows, draws the shadow map. It needs the buffer and
// offsets of uploadInstances() and has to run before the cameras, whose programs take the values
// set here.
int GlRenderer::shadowPass(const std::vector<RenderSystem::Batch>& batches, const Light* light,
                           const Matrix4* view) {
    m_lightDir = lightDirection(light);
    // Cleared before the early return, so a light without shadows does not go on using the last
    // map.
    m_shadowOn = false;
    if (!light || light->shadows == LightShadows::None) return 0;
    auto geometryOf = [this](const std::shared_ptr<Mesh>& mesh) {
        GeoGl& g = geometry(mesh);
        return std::pair<uint32_t, int>(g.vao, g.indexCount);
    };
    const int calls = m_shadow.render(batches, m_offsets, m_instanceVbo, geometryOf, *light,
                                      Light::shadowMapSize(light->shadowResolution), view);
    m_shadowOn = calls > 0;
    m_shadowSoft = light->shadows == LightShadows::Soft;
    m_shadowStrength = light->shadowStrength;
    return calls;
}

// Finds the pixel rectangle that holds what the cameras see, as x0, y0, x1, y1 from the bottom
// left. Each instance is represented by the box around it, so the area may be larger than what is
// drawn. It is all zeros when no box is in view.
std::array<int, 4> GlRenderer::drawnArea(const std::vector<RenderSystem::Batch>& batches,
                                         const std::vector<Camera*>& cameras, int w, int h) {
    const std::array<int, 4> all{0, 0, w, h};
    float x0 = 1, y0 = 1, x1 = -1, y1 = -1;  // in normalised device coordinates
    for (Camera* cam : cameras) {
        const Matrix4 vp = cam->projectionMatrix(float(w) / float(std::max(h, 1))) * cam->viewMatrix();
        for (const auto& b : batches) {
            if (b.count() == 0) continue;
            const GeoGl& g = geometry(b.mesh);
            // An outline shell stands out of its mesh by its width.
            const float grow = b.material->shaderInfo().look == ShaderLook::Outline
                                   ? std::max(b.material->getFloat("_OutlineWidth"), 0.0f)
                                   : 0.0f;
            const float* f = b.instances.data();
            for (int i = 0; i < b.count(); ++i, f += RenderSystem::kFloatsPerInstance) {
                const Matrix4 m = glm::make_mat4(f);
                glm::vec3 lo(0.0f), hi(0.0f);
                // The three bits of c pick the corner: c = 5 (binary 101) takes hi.x, lo.y and
                // hi.z.
                for (int c = 0; c < 8; ++c) {
                    const glm::vec3 p(m * glm::vec4((c & 1) ? g.hi.x : g.lo.x, (c & 2) ? g.hi.y : g.lo.y,
                                                    (c & 4) ? g.hi.z : g.lo.z, 1.0f));
                    lo = c ? glm::min(lo, p) : p;
                    hi = c ? glm::max(hi, p) : p;
                }
                // Added after the instance matrix because the shader also grows the shell in world
                // space, untouched by the instance's scale.
                lo -= grow;
                hi += grow;
                glm::vec4 q[8];
                int out[6] = {0, 0, 0, 0, 0, 0};  // corners outside each side of the view
                bool behind = false;
                for (int c = 0; c < 8; ++c) {
                    q[c] = vp * glm::vec4((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z,
                                          1.0f);
                    for (int k = 0; k < 3; ++k) {
                        // A point is in view while x, y and z each lie between -w and w. Eight
                        // corners beyond the same side put the whole box outside; corners beyond
                        // different sides prove nothing, as the box may span the view.
                        out[2 * k] += q[c][k] < -q[c].w;
                        out[2 * k + 1] += q[c][k] > q[c].w;
                    }
                    behind = behind || q[c].w <= 1e-4f;
                }
                // Wholly outside one side: not drawn. Across the eye's plane: it may cover anything.
                if (std::find(std::begin(out), std::end(out), 8) != std::end(out)) continue;
                // Tested after the skip above, so a box wholly outside one side does not force the
                // whole area. The division by w below needs this check.
                if (behind) return all;
                for (const glm::vec4& c : q) {
                    x0 = std::min(x0, c.x / c.w);
                    x1 = std::max(x1, c.x / c.w);
                    y0 = std::min(y0, c.y / c.w);
                    y1 = std::max(y1, c.y / c.w);
                }
            }
        }
    }
    if (x0 > x1) return {0, 0, 0, 0};
    auto px = [](float v, int n) { return std::clamp(int(std::floor((v * 0.5f + 0.5f) * float(n))), 0, n); };
    // One is added so the upper bounds lie past the last touched pixel: x1 = 0.5 at a width of 800
    // falls in pixel 600, and the area ends at 601.
    return {px(x0, w), px(y0, h), px(x1, w) + 1, px(y1, h) + 1};
}

// Draws one frame into `fbo` and returns the number of draw calls. Instances are uploaded first,
// since both the shadow pass and the cameras read them; the scene then goes to its own target or
// straight to `fbo`, and a separate target is smoothed or copied to the window last.
int GlRenderer::draw(const std::vector<RenderSystem::Batch>& batches, const std::vector<Camera*>& cameras,
                     const Light* light, uint32_t fbo, int w, int h, int sceneW, int sceneH,
                     const Camera* focus) {
    if (!m_ok || w <= 0 || h <= 0) return 0;
    if (++m_frames % 120 == 0) collectGarbage();
    uploadInstances(batches);
    sceneW = std::clamp(sceneW, 1, w);
    sceneH = std::clamp(sceneH, 1, h);
    Matrix4 focusView(1.0f);
    if (focus) focusView = focus->projectionMatrix(float(sceneW) / float(sceneH)) * focus->viewMatrix();
    int calls = shadowPass(batches, light, focus ? &focusView : nullptr);
    // The scene goes through its own target when it is multisampled or rendered smaller.
    const int samples = QualitySettings::antiAliasing();
    // Smoothing is used only without multisampling: it reads a colour texture, which only a
    // single-sample target has.
    const bool smooth = samples == 0 && QualitySettings::edgeSmoothing();
    const bool own = (samples > 0 || smooth || sceneW != w || sceneH != h) &&
                     m_target.bind(sceneW, sceneH, samples, smooth);
    // bind() comes last in the condition, so no target is built when none is needed. When it is
    // refused, the scene is drawn at the window's size, as nothing would scale it up afterwards.
    if (!own) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        sceneW = w;
        sceneH = h;
    }
    if (cameras.empty()) {
        glViewport(0, 0, sceneW, sceneH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cameras) calls += drawCamera(batches, *c, sceneW, sceneH);
    // Edges lie only where geometry is drawn: the background is flat, so the smoothing skips it.
    const std::array<int, 4> area = own && smooth ? drawnArea(batches, cameras, sceneW, sceneH)
                                                  : std::array<int, 4>{0, 0, sceneW, sceneH};
    // One camera that clears to its background: around the area the window shows just that.
    std::function<void()> background;
    // With several cameras a later one may cover the first one's background, so the callback is
    // left empty.
    const Camera* only = cameras.size() == 1 ? cameras[0] : nullptr;
    if (only && only->clearFlags == Camera::ClearFlags::Gradient)
        background = [this, only] {
            drawGradient(*only);
            glBindVertexArray(0);
        };
    else if (only && only->clearFlags == Camera::ClearFlags::SolidColor)
        background = [only] {
            const Color& c = only->backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT);
        };
    // Without a target of its own the scene is already in `fbo`. Otherwise smoothing is tried
    // first, and resolve() copies the plain picture if smoothing is off or reports failure.
    if (own && !(smooth && m_target.colorTexture() &&
                 m_smoothing.draw(m_target.colorTexture(), m_target.width(), m_target.height(), fbo, w, h,
                                  area, background)))
        m_target.resolve(fbo, w, h);
    glViewport(0, 0, w, h);
    return calls;
}

// Draws one camera into a temporary target and returns the pixels, top row first; the picture is
// empty when the size is not positive or the target is refused. It replaces the contents of the
// instance buffer and m_offsets, so it must not run between a frame's upload and its draws.
Picture GlRenderer::renderToImage(const std::vector<RenderSystem::Batch>& batches, Camera& camera, int w,
                                  int h, const Light* light, uint32_t restoreFbo) {
    Picture img;
    if (!m_ok || w <= 0 || h <= 0) return img;
    GLuint fbo = 0, rb[2] = {0, 0};
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        uploadInstances(batches);
        // Previews are lit like the frame but without its shadow map, which covers another view.
        // The light is set here too: a preview taken before the first frame (or in a scene that
        // draws none, as the tile capture) would otherwise be lit from wherever the last frame left it.
        m_lightDir = lightDirection(light);
        m_shadowOn = false;
        drawCamera(batches, camera, w, h);
        img = Picture(w, h);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<uint8_t> raw(img.pixels.size());
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        size_t row = static_cast<size_t>(w) * 4;
        // GL reads from the bottom row up: in a picture 4 rows high, its row 3 becomes row 0 of
        // the image.
        for (int y = 0; y < h; ++y)
            std::copy_n(&raw[static_cast<size_t>(h - 1 - y) * row], row,
                        &img.pixels[static_cast<size_t>(y) * row]);
    } else {
        Log::error("renderToImage: the {}x{} offscreen target is incomplete", w, h);
    }
    // Another framebuffer is bound before the delete; deleting the bound one would switch to
    // framebuffer 0.
    glBindFramebuffer(GL_FRAMEBUFFER, restoreFbo);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(2, rb);
    return img;
}

}  // namespace te
