#pragma once
// The page draws through WebGL 2: emscripten's OpenGL ES 3.0 headers stand in for the desktop's GL
// loader under the same include name, so the renderers need no edit. Only this folder's build puts
// it on the include path.
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstring>

// The two queries of the loader that the renderers ask: WebGL 2 is OpenGL ES 3.0, and its extensions
// are listed the ES 3.0 way.
inline int epoxy_gl_version() {
    return 30;
}
inline bool epoxy_has_gl_extension(const char* name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
}
