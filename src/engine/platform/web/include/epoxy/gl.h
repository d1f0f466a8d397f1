#pragma once
// The page draws through WebGL 2: emscripten's OpenGL ES 3.0 headers stand in for the desktop's GL
// loader under the same include name, so the renderers need no edit. Only this folder's build puts
// it on the include path.
#include <GLES3/gl3.h>
