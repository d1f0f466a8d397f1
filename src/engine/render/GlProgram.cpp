/*
 * Builds a GL program from two GLSL bodies: each is compiled behind a version line and the
 * defines, then both are linked. A shader or program that fails is logged and deleted, and 0 comes
 * back, so the caller owns just a linked program.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <cstring>

#include "engine/core/Log.h"

namespace te {

namespace {

// The bodies use nothing beyond GLSL ES 3.00, so on an ES context only the first line differs.
const char* versionLine() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es = version && std::strstr(version, "OpenGL ES");
    return es ? "#version 300 es\n" : "#version 330 core\n";
}

GLuint compile(GLenum type, const char* body, const std::string& defines) {
    GLuint s = glCreateShader(type);
    // GL joins the three strings in order; #version has to come first, so the defines follow it.
    const char* src[3] = {versionLine(), defines.c_str(), body};
    glShaderSource(s, 3, src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error("GL shader did not compile: {}", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

uint32_t linkGlProgram(const char* vs, const char* fs, const std::string& defines) {
    // Both stages compile before either is checked, so one run logs the errors of both.
    GLuint v = compile(GL_VERTEX_SHADER, vs, defines), f = compile(GL_FRAGMENT_SHADER, fs, defines);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here and goes when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::error("GL program did not link: {}", log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace te
