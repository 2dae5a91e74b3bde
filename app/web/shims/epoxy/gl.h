// The renderer's GL header on the web: WebGL 2 is OpenGL ES 3.0, whose functions Emscripten
// provides directly, so nothing needs loading as libepoxy does on the desktop.
#pragma once

#include <GLES3/gl3.h>
