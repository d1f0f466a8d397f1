/*
 * Draws a finished UiDrawList with one shader and one vertex buffer. The first draw creates Gl,
 * which holds the GL names, the font atlas texture and a cache of sprite textures. Each draw
 * checks that the context is still the same, refreshes the atlas if the font changed, uploads the
 * vertices in one go and issues one call per batch, in list order. A frame counter in Gl stamps
 * the sprite textures in use, so that idle ones can be freed. A GL context must be current during
 * draw.
 */
#include "engine/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"

namespace te {

namespace {

// Maps screen pixels to clip space: on a screen 1280 wide, x = 320 becomes 0.25 * 2 - 1 = -0.5.
// The origin stays at the bottom left, so y needs no flip.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * vColor;
}
)";

// Sprite textures unused for this many frames are released.
constexpr uint64_t kTextureIdleFrames = 300;

GLuint compile(GLenum kind, const std::string& src) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error("UI shader does not compile: {}", log);
    }
    return s;
}

GLuint makeTexture(int w, int h, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows go up in the order given, top row first, which is what puts v = 0 at the picture's top.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

// The GL names belong to the context current at construction; contextId records which one that
// was.
struct UiRenderer::Gl {
    GLuint program = 0, vao = 0, vbo = 0, font = 0;
    GLint uScreen = -1, uTex = -1;
    struct SpriteTexture {
        GLuint texture;
        uint64_t lastUsed;
    };
    std::unordered_map<uint64_t, SpriteTexture> sprites;
    uint64_t frame = 0;
    uint64_t contextId = RenderContext::contextId();
    bool orphaned = false;  // its context is gone: the names died with it

    Gl() {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const bool es = version && std::strstr(version, "OpenGL ES");
        // The #version line has to come before the rest of the source, so it is put in front here.
        // The ES header also sets a float precision, which ES fragment shaders need.
        const std::string header = es ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
        GLuint vs = compile(GL_VERTEX_SHADER, header + kVertex);
        GLuint fs = compile(GL_FRAGMENT_SHADER, header + kFragment);
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        // The linked program keeps working without these names; GL frees attached shaders once the
        // program goes.
        glDeleteShader(vs);
        glDeleteShader(fs);
        uScreen = glGetUniformLocation(program, "uScreen");
        uTex = glGetUniformLocation(program, "uTex");

        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        // The locations 0, 1 and 2 match the layout qualifiers in the vertex shader. The vertex
        // array remembers them together with the buffer bound now, so a change to UiVertex must be
        // matched here.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glBindVertexArray(0);

        const Font& f = Font::defaultFont();
        font = makeTexture(f.atlasWidth(), f.atlasHeight(), f.atlasPixels().data());
        fontVersion = f.version();
    }
    uint64_t fontVersion = 0;

    ~Gl() {
        // The context may already be gone (the window closed first); then GL names died with it.
        if (orphaned || !RenderContext::glAvailable() || contextId != RenderContext::contextId()) return;
        for (auto& [id, t] : sprites) glDeleteTextures(1, &t.texture);
        glDeleteTextures(1, &font);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
    }

    GLuint textureFor(const Sprite* s) {
        if (!s) return font;
        // Keyed by id and not by address, since a new sprite may be allocated where a destroyed
        // one lay.
        auto it = sprites.find(s->id());
        if (it == sprites.end())
            it = sprites
                     .emplace(s->id(),
                              SpriteTexture{makeTexture(s->width(), s->height(), s->pixels().data()), 0})
                     .first;
        it->second.lastUsed = frame;
        return it->second.texture;
    }

    // Sweeps only on every 300th frame, so an unused texture lasts 300 to 599 frames. One last
    // used at frame 250 has age 50 at frame 300 and stays; at frame 600 its age is 350 and it
    // goes.
    void releaseIdle() {
        if (frame % kTextureIdleFrames != 0) return;
        std::erase_if(sprites, [&](auto& e) {
            if (frame - e.second.lastUsed < kTextureIdleFrames) return false;
            glDeleteTextures(1, &e.second.texture);
            return true;
        });
    }
};

UiRenderer::UiRenderer() = default;
// Defined here, where Gl is a complete type, because unique_ptr needs that to delete it.
UiRenderer::~UiRenderer() = default;

void UiRenderer::draw(const UiDrawList& list, int screenW, int screenH, int drawableW, int drawableH) {
    if (m_gl && m_gl->contextId != RenderContext::contextId()) {
        // Marked before the reset, so the destructor makes no GL calls for names of the old
        // context.
        m_gl->orphaned = true;
        m_gl.reset();
    }
    if (!m_gl) m_gl = std::make_unique<Gl>();
    Gl& gl = *m_gl;
    // Counted before any texture is stamped, so lastUsed never exceeds frame and the unsigned age
    // cannot wrap.
    ++gl.frame;
    // Glyphs rasterised since the last upload (a label in a new script) go up with the atlas.
    if (const Font& f = Font::defaultFont(); f.version() != gl.fontVersion) {
        glBindTexture(GL_TEXTURE_2D, gl.font);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Overwrites the existing storage, so the atlas must still have the size the texture was
        // made with.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, f.atlasWidth(), f.atlasHeight(), GL_RGBA, GL_UNSIGNED_BYTE,
                        f.atlasPixels().data());
        gl.fontVersion = f.version();
    }
    // The size check also guards the divisions by screenW and screenH below and in the shader.
    if (!list.vertices().empty() && screenW > 0 && screenH > 0) {
        // These four switches are put back at the end. The blend function, viewport, framebuffer
        // and texture binding stay as set here, so later drawing must set its own.
        const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE);
        const GLboolean blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives
        // 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindFramebuffer(GL_FRAMEBUFFER, RenderContext::framebuffer());
        glViewport(0, 0, drawableW > 0 ? drawableW : screenW, drawableH > 0 ? drawableH : screenH);
        glUseProgram(gl.program);
        glUniform2f(gl.uScreen, static_cast<float>(screenW), static_cast<float>(screenH));
        glUniform1i(gl.uTex, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(gl.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
        const auto bytes = static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex));
        glBufferData(GL_ARRAY_BUFFER, bytes, list.vertices().data(), GL_STREAM_DRAW);
        // Clip rectangles are in screen units; the scissor wants drawable pixels.
        const float sx =
            static_cast<float>(drawableW > 0 ? drawableW : screenW) / static_cast<float>(screenW);
        const float sy =
            static_cast<float>(drawableH > 0 ? drawableH : screenH) / static_cast<float>(screenH);
        for (const UiBatch& b : list.batches()) {
            if (b.clipped) {
                glEnable(GL_SCISSOR_TEST);
                // Rounds outward so that partly covered pixels are kept: at a scale of 1.5, a clip
                // from 11 to 21 becomes 16.5 to 31.5 and is cut at 16 and 32.
                const int x0 = static_cast<int>(std::floor(b.clip.min.x * sx));
                const int y0 = static_cast<int>(std::floor(b.clip.min.y * sy));
                const int x1 = static_cast<int>(std::ceil(b.clip.max.x * sx));
                const int y1 = static_cast<int>(std::ceil(b.clip.max.y * sy));
                // glScissor rejects negative sizes, so an inverted clip becomes an empty one.
                glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, gl.textureFor(b.sprite));
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        }
        glBindVertexArray(0);
        glUseProgram(0);
        if (depth) glEnable(GL_DEPTH_TEST);
        if (cull) glEnable(GL_CULL_FACE);
        if (!blend) glDisable(GL_BLEND);
        // Batches may have left the scissor test on or off, so both cases are set.
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
    }
    // Runs for an empty list too, so textures of a hidden UI still age and are freed.
    gl.releaseIdle();
}

}  // namespace te
