#include "engine/render/GlShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace te {

namespace {

// The bodies are GLSL ES 3.00 as well: on an ES context (WebGL 2) only the version line differs.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";
const char* kDepthFragment = R"(
precision mediump float;
void main() {}
)";

}  // namespace

// Needs the GL context current, unless abandon() has zeroed the names, in which case no GL call is
// made.
GlShadowMap::~GlShadowMap() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_depthTex) glDeleteTextures(1, &m_depthTex);
    if (m_program) glDeleteProgram(m_program);
}

bool GlShadowMap::ensure(int size) {
    if (!m_program) {
        // A program that failed once fails again: build it once, not every frame (each failure is
        // logged, and the log lives in the data folder).
        if (m_buildFailed) return false;
        m_program = linkGlProgram(kDepthVertex, kDepthFragment);
        if (!m_program) {
            Log::error("drawing without shadows");
            m_buildFailed = true;
            return false;
        }
        m_viewProjLoc = glGetUniformLocation(m_program, "uViewProj");
    }
    // abandon() and an incomplete map zero m_fbo but leave m_size, so the size alone does not
    // prove that a map exists.
    if (size == m_size && m_fbo) return true;
    // Checked before the deletes below, so a working map survives: once 4096 has failed and 2048
    // was built, asking for 4096 again leaves the 2048 map alone.
    if (size == m_incompleteSize) return false;
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_depthTex) glDeleteTextures(1, &m_depthTex);
    m_size = size;
    glGenTextures(1, &m_depthTex);
    glBindTexture(GL_TEXTURE_2D, m_depthTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Only mip level 0 exists, and the default minifying filter would need the others.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map nothing is in shadow: the shader says so, since OpenGL ES has no border colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depthTex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);  // the ES form of glDrawBuffer(GL_NONE)
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("the {0}x{0} shadow map is incomplete; drawing without shadows", size);
        glDeleteFramebuffers(1, &m_fbo);
        m_fbo = 0;
        m_incompleteSize = size;
        return false;
    }
    return true;
}

int GlShadowMap::render(const std::vector<RenderSystem::Batch>& batches, const std::vector<size_t>& offsets,
                        uint32_t instanceVbo, const GeometryOf& geometry, const Light& light, int size,
                        const Matrix4* viewProj) {
    // The box around every opaque instance drawn this frame (their translations, plus their size).
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    float reach = 0;
    const auto casts = [](const RenderSystem::Batch& b) {
        return !b.material->shaderInfo().transparent() && b.material->castShadows && b.count() > 0;
    };
    for (const auto& b : batches) {
        if (!casts(b)) continue;
        for (int k = 0; k < b.count(); ++k) {
            const float* m = &b.instances[static_cast<size_t>(k) * RenderSystem::kFloatsPerInstance];
            const Vector3 t(m[12], m[13], m[14]);
            if (viewProj) {
                // In view, or near enough to throw a shadow into it.
                const Vector4 c = *viewProj * Vector4(t, 1);
                const float margin = 1.5f * c.w + 4;
                if (c.w <= 0 || std::abs(c.x) > margin || std::abs(c.y) > margin) continue;
            }
            lo = glm::min(lo, t);
            hi = glm::max(hi, t);
            reach = std::max({reach, glm::length(Vector3(m[0], m[1], m[2])), glm::length(Vector3(m[4], m[5], m[6])),
                              glm::length(Vector3(m[8], m[9], m[10]))});
        }
    }
    if (lo.x > hi.x || !ensure(size)) return 0;
    // Very large scaled backdrops would spread the map over nothing useful: cap what one instance adds.
    reach = std::min(reach, 4.0f);
    const Vector3 centre = (lo + hi) * 0.5f;
    const float radius = glm::length(hi - lo) * 0.5f + reach + 0.5f;
    const Vector3 dir = glm::normalize(light.direction);
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Matrix4 view = glm::lookAt(centre + dir * (radius * 2.0f), centre, up);
    const Matrix4 proj = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
    const Matrix4 lightViewProj = proj * view;
    const Matrix4 bias = glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
    m_matrix = bias * lightViewProj;

    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Depth of the back faces, pushed away a little: lit faces do not shadow themselves.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(m_program);
    glUniformMatrix4fv(m_viewProjLoc, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    int calls = 0;
    const GLsizei stride = RenderSystem::kFloatsPerInstance * sizeof(float);
    for (size_t i = 0; i < batches.size(); ++i) {
        const auto& b = batches[i];
        if (!casts(b)) continue;
        const auto [vao, indexCount] = geometry(b.mesh);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint k = 0; k < 5; ++k)
            glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsets[i] + k * 16));
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, b.count());
        ++calls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glBindVertexArray(0);
    glUseProgram(0);
    return calls;
}

}  // namespace te
