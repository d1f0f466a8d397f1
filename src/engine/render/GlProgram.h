#pragma once
// Building GL programs from GLSL bodies (private to the GL side of the renderer).
#include <cstdint>
#include <string>

namespace te {

/// The GL program of the vertex body `vs` and the fragment body `fs`, each preceded by the context's
/// version line (GLSL 3.30 core, or ES 3.00 on an ES context such as WebGL 2) and `defines`; 0 when
/// either does not compile or they do not link (the reason is logged).
uint32_t linkGlProgram(const char* vs, const char* fs, const std::string& defines = {});

}  // namespace te
